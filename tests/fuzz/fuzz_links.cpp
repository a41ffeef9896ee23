// SPDX-License-Identifier: GPL-3.0-or-later
// Any copied text the link reader accepts gives a link on the configured site's origin that reads back as
// itself and names the same issue or page, and an href of any bytes decodes without going wrong.
#include "atlassian/LinkForms.h"
#include "atlassian/SiteHost.h"
#include "enrichment/LinkScanner.h"
#include "tests/fuzz/FuzzInput.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {
const QString sites[] = {u"https://acme.atlassian.net"_s, u"https://acme.atlassian.net:443/"_s,
                         u"http://127.0.0.1:8080/jira"_s, u"https://xn--bcher-kva.example"_s};

QString describe(const LinkForms::Recognised& found)
{
    if (const auto* jira = std::get_if<JiraRef>(&found))
        return u"jira "_s + jira->key + u' ' + jira->url + u' ' + jira->commentId.value_or(u"-"_s);
    const auto& page = std::get<ConfluenceRef>(found);
    return u"page "_s + page.pageId + u' ' + page.spaceKey + u' ' + page.typeLabel() + u' ' + page.url;
}

QString urlOf(const LinkForms::Recognised& found)
{
    return std::visit([](const auto& ref) { return ref.url; }, found);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv);
    return 0;
}

// Input: one byte choosing the site and whether the text is read as an href first, then the text (UTF-16
// code units when the byte says so, else UTF-8).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput::Fields fields(data, size);
    const std::uint8_t choice = fields.byte();
    const std::optional<SiteHost::Site> site = SiteHost::parse(sites[choice % std::size(sites)]);
    FuzzInput::check(site.has_value(), "every configured site of the target parses");
    QString text = fields.text(choice & 0x10);
    if (choice & 0x20) {
        const std::optional<QString> href = LinkScanner::hrefValue(text);
        if (!href)
            return 0;
        FuzzInput::check(!href->contains(u'\t') && !href->contains(u'\n') && !href->contains(u'\r'),
                         "an href read as a browser reads it holds no tab or line break", *href);
        text = *href;
    }
    const std::optional<LinkForms::Recognised> found = LinkForms::recognise(text, *site);
    if (!found)
        return 0;
    const QString url = urlOf(*found);
    FuzzInput::check(url.startsWith(site->origin + u'/'), "the written link is on the site's origin", url);
    for (const QChar c : url)
        FuzzInput::check(c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'"' && c != u'<' && c != u'>' &&
                             c != u'\\' && c != u'`',
                         "the written link is printable ASCII a URL may hold", url);
    const std::optional<LinkForms::Recognised> again = LinkForms::recognise(url, *site);
    FuzzInput::check(again && describe(*again) == describe(*found), "the written link reads back as itself",
                     describe(*found) + u"\nagain "_s + (again ? describe(*again) : u"none"_s));
    return 0;
}
