// SPDX-License-Identifier: GPL-3.0-or-later
// Holds what Orvalin makes of copied links against what a browser opens from them. The browser is node's
// WHATWG URL parser (new URL()); which issue or page an address opens is read from the parsed address the
// way the site routes it (escapes of unreserved characters decoded, as servers do). Orvalin is the link
// reader program, given each copied text on its standard input.
//
//   node link-reference.mjs <reader> [--rows rows.json] [--fuzz N] [--seed S] [--site URL]
//
// Prints one JSON object: how many texts were tried, how many Orvalin accepted, and the ones it accepted
// where the browser opens another issue or page or none, whose written link opens another, is not in the
// browser's own form, or does not read back as itself; with --rows, what each row gave.
import { spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

const args = process.argv.slice(2);
const reader = args[0];
const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : fallback;
};
const site = option('--site', 'https://acme.atlassian.net');

const KEY = /^[A-Za-z][A-Za-z0-9]*-[0-9]+$/;
const DIGITS = /^[0-9]+$/;

function unreserved(segment) {
    return segment.replace(/%([0-9A-Fa-f]{2})/g, (escape, hex) => {
        const c = String.fromCharCode(parseInt(hex, 16));
        return /[A-Za-z0-9\-._~]/.test(c) ? c : escape;
    });
}

// A short link's code: the page id's bytes, least significant first, in URL-safe Base64.
function shortLinkId(code) {
    if (!/^[A-Za-z0-9_-]{1,11}$/.test(code)) return null;
    // The zero bits (trailing "A"s) left off the end come back before decoding.
    const padded = code.replace(/_/g, '+').replace(/-/g, '/').padEnd(Math.ceil(code.length / 4) * 4, 'A');
    const bytes = Buffer.from(padded, 'base64');
    let id = 0n;
    for (let i = bytes.length - 1; i >= 0; --i) id = (id << 8n) | BigInt(bytes[i]);
    return id > 0n && id < 1n << 64n ? id.toString() : null;
}

const none = { kind: 'none' };

// What the browser opens from an address: an issue (with the comment it focuses), a page or blog post, or
// nothing of the site.
export function opens(text) {
    let url;
    try {
        url = new URL(text);
    } catch {
        return none;
    }
    const home = new URL(site);
    if (!['http:', 'https:'].includes(url.protocol) || url.hostname !== home.hostname || url.port !== home.port ||
        url.username || url.password)
        return none;
    const s = url.pathname.split('/').slice(1).map(unreserved);
    const path = s.join('/');
    const focused = () => {
        const value = url.searchParams.get('focusedCommentId') ?? new URLSearchParams(url.hash.slice(1)).get('focusedCommentId');
        return value !== null && DIGITS.test(value) ? value : null;
    };
    const issue = key => ({ kind: 'jira', key: key.toUpperCase(), comment: focused() });
    let m;
    if (s[0] === 'browse' && KEY.test(s[1] ?? '')) return issue(s[1]);
    if ((m = /^jira\/(?:software\/(?:c\/)?|core\/)projects\/[^/]+\/issues\/([^/]+)\/?$/.exec(path)) && KEY.test(m[1]))
        return issue(m[1]);
    if ((m = /^jira\/servicedesk\/projects\/[^/]+\/queues\/(?:[^/]+\/)*([^/]+)\/?$/.exec(path)) && KEY.test(m[1]))
        return issue(m[1]);
    if ((m = /^servicedesk\/customer\/portal\/[0-9]+\/([^/]+)\/?$/.exec(path)) && KEY.test(m[1])) return issue(m[1]);
    if (s[0] === 'wiki' && s[1] === 'spaces' && s.length > 4 && s[2] !== '') {
        if (s[3] === 'pages' && DIGITS.test(s[4])) return { kind: 'confluence', id: s[4], blog: false };
        if (s[3] === 'pages' && s[4] === 'edit-v2' && DIGITS.test(s[5] ?? '')) return { kind: 'confluence', id: s[5], blog: false };
        if (s[3] === 'blog') {
            let end = 4;
            while (end < s.length && DIGITS.test(s[end])) ++end;
            if (end > 4) return { kind: 'confluence', id: s[end - 1], blog: true };
        }
    }
    if (/^wiki\/pages\/viewpage\.action\/?$/.test(path)) {
        const id = url.searchParams.get('pageId');
        if (id !== null && DIGITS.test(id)) return { kind: 'confluence', id, blog: null };
    }
    if ((m = /^wiki\/x\/([^/]+)\/?$/.exec(path)) && shortLinkId(m[1])) return { kind: 'confluence', id: shortLinkId(m[1]), blog: null };
    const selected = url.searchParams.get('selectedIssue');
    if (selected !== null && KEY.test(selected)) return issue(selected);
    return none;
}

function sameThing(orvalin, browser) {
    if (orvalin.kind !== browser.kind) return false;
    if (orvalin.kind === 'jira')
        return orvalin.key === browser.key && (orvalin.comment === null || orvalin.comment === browser.comment);
    if (orvalin.kind === 'confluence') return orvalin.id === browser.id;
    return true;
}

// The few character references the generated hrefs hold, decoded as an HTML parser decodes them.
const references = { amp: '&', lt: '<', gt: '>', quot: '"', Tab: '\t', NewLine: '\n', sol: '/', period: '.', percnt: '%' };
function attribute(value) {
    return value
        .replace(/&#[xX]([0-9A-Fa-f]+);?|&#([0-9]+);?|&([A-Za-z]+);/g, (all, hex, dec, name) =>
            hex ? String.fromCodePoint(parseInt(hex, 16)) : dec ? String.fromCodePoint(parseInt(dec, 10)) : references[name] ?? all)
        .replace(/[\t\n\r]/g, '');
}

// The address a browser is given: the copied text, or the href of the copied HTML.
function address(input) {
    if (input.html !== null && input.html !== undefined) {
        const m = /href="([^"]*)"/.exec(input.html);
        return m ? attribute(m[1]).replace(/^[\u0000-\u0020]+|[\u0000-\u0020]+$/g, '') : '';
    }
    return input.plain.replace(/^\s+|\s+$/g, '');
}

// Copied texts made by putting the hard parts of addresses (escaped dots, backslashes, escaped digits, ports,
// other schemes, glued words, user information, host spellings) into every link form.
function generate(count, seed) {
    let state = seed >>> 0;
    const random = () => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
    const pick = list => list[Math.floor(random() * list.length)];
    const host = new URL(site).host;
    const starts = [
        `https://${host}`, `https://${host}`, `https://${host}`, `HTTPS://${host}`, `Http://${host}`, `http://${host}`,
        `https://${host.toUpperCase()}`, `https://${host}:443`, `https://${host}:0443`, `https://${host}:8443`,
        `http://${host}:443`, `https://${host}:`, `https:\\\\${host}`, `https:/${host}`, `https:${host}`,
        `https:///${host}`, `https://${host}.`, `https://${host.replace('.', '%2E')}`, `https://%61${host.slice(1)}`,
        `https://\uff41${host.slice(1)}`, `https://user@${host}`, `https://${host}@evil.example`,
        `https://evil.example\\@${host}`, `https://${host}\\@evil.example`, `git+https://${host}`, `xhttps://${host}`,
        `view-source:https://${host}`, `javascript:alert(1)//https://${host}`, `ftp://${host}`, `https://${host}%2F`,
        `https://${host}:443:443`, `https://evil.example/${host}`, `https://${host}\t`, `https://ac\nme${host.slice(4)}`,
    ];
    const paths = [
        '/browse/ABC-1', '/browse/abc-12/details', '/browse/ABC-7?focusedCommentId=4242', '/browse/ABC-7#focusedCommentId=42',
        '/browse/ABC-7?page=x&focusedCommentId=5', '/jira/software/projects/ABC/issues/ABC-3',
        '/jira/software/c/projects/ABC/issues/ABC-3/', '/jira/core/projects/ABC/issues/ABC-4',
        '/jira/servicedesk/projects/SD/queues/custom/5/SD-9', '/servicedesk/customer/portal/3/SD-10',
        '/jira/software/c/projects/ABC/boards/7?selectedIssue=ABC-5', '/wiki/spaces/ENG/pages/12345/Title',
        '/wiki/spaces/ENG/pages/12345', '/wiki/spaces/ENG/blog/2024/01/15/777/Post', '/wiki/spaces/ENG/blog/778',
        '/wiki/spaces/ENG/pages/edit-v2/123', '/wiki/pages/viewpage.action?pageId=201819180', '/wiki/x/LIQHD',
        '/wiki/spaces/~5b10ac8d82e05b22cc7d4ef5/pages/99/My+Page%3A+Notes',
    ];
    const pieces = [
        '%2e', '%2E%2e', '..', '.', '/..', '/.', '/%2e%2e', '/%2E', '\\', '\\..\\', '%32', '%30', '%2F', '%41', '%7E', '%2D',
        '\u0661', '\u0663', '\uff11', 'ABC', 'abc', ';jsessionid=1', 'x', '0', '9', '-', '_', '~', '?', '#', '&', '=', '%',
        '%zz', '//', '/', '+', '\u00e9', 'wiki/spaces/X/pages/5/', 'browse/ABC-2', '?focusedCommentId=9', '#focusedCommentId=8',
        '&selectedIssue=ABC-6', '?pageId=7', 'xfocusedCommentId=3', '10001/', ':', '@', '*', '!', '$',
    ];
    // Quotes, brackets and white space end a link in plain text; inside an href they are part of the address.
    const htmlPieces = ["'", '\t', '\n', '\r', '&amp;', '&#46;', '&#x2e;', '&period;', '&sol;', '&Tab;', '&NewLine;', '&percnt;2e', ')', ']', '<', '>', ' '];
    const out = [];
    for (let n = 0; n < count; ++n) {
        const html = random() < 0.3;
        let text = pick(starts) + pick(paths);
        const mutations = Math.floor(random() * 3);
        for (let i = 0; i < mutations; ++i) {
            const start = text.indexOf('/', text.indexOf('//') + 2);
            const at = start < 0 ? text.length : start + Math.floor(random() * (text.length - start + 1));
            text = text.slice(0, at) + pick(html ? pieces.concat(htmlPieces) : pieces) + text.slice(at);
        }
        if (html) {
            const attr = text.replace(/"/g, '&quot;');
            out.push({ plain: 'label', html: `<p><a href="${attr}">label</a></p>` });
        } else {
            out.push({ plain: (random() < 0.2 ? ' \n' : '') + text, html: null });
        }
    }
    return out;
}

const inputs = [];
const rowsFile = option('--rows', null);
const rows = rowsFile ? JSON.parse(readFileSync(rowsFile, 'utf8')) : [];
for (const row of rows) inputs.push({ name: row.name, plain: row.plain ?? null, html: row.html ?? null, site: row.site ?? site });
const fuzz = Number(option('--fuzz', '0'));
inputs.push(...generate(fuzz, Number(option('--seed', '20260104'))));

const lines = inputs.map(i => JSON.stringify({ site: i.site ?? site, plain: i.plain, html: i.html })).join('\n') + '\n';
const run = spawnSync(reader, [], { input: lines, maxBuffer: 1 << 28, env: { ...process.env, QT_QPA_PLATFORM: 'offscreen' } });
if (run.status !== 0) {
    console.error(`link reader failed: ${run.stderr}`);
    process.exit(2);
}
const answers = run.stdout.toString().trim().split('\n').map(line => JSON.parse(line));

const summary = { tried: inputs.length, accepted: 0, opensOther: [], writtenOpensOther: [], notBrowserForm: [], notRoundTrip: [], missed: [], rows: {} };
answers.forEach((orvalin, i) => {
    const input = inputs[i];
    const browser = opens(address(input));
    const shown = input.html ?? input.plain;
    if (input.name !== undefined) summary.rows[input.name] = { orvalin, browser };
    if (orvalin.kind === 'none') {
        if (browser.kind !== 'none') summary.missed.push({ text: shown, browser });
        return;
    }
    ++summary.accepted;
    if (!sameThing(orvalin, browser)) summary.opensOther.push({ text: shown, orvalin, browser });
    const written = opens(orvalin.url);
    if (!sameThing(orvalin, written) || (orvalin.kind === 'jira' && orvalin.comment !== written.comment))
        summary.writtenOpensOther.push({ text: shown, url: orvalin.url, written });
    let form = null;
    try {
        form = new URL(orvalin.url).href;
    } catch {}
    if (form !== orvalin.url) summary.notBrowserForm.push({ text: shown, url: orvalin.url, browser: form });
    if (orvalin.again !== orvalin.url) summary.notRoundTrip.push({ text: shown, url: orvalin.url, again: orvalin.again });
});
console.log(JSON.stringify(summary));
