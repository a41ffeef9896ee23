// SPDX-License-Identifier: GPL-3.0-or-later
// Detection over any clipboard finds what the recognisers find when every candidate is tried in order.
#include "enrichment/Detection.h"
#include "platform/fake/MemoryPasteboard.h"
#include "tests/fuzz/FuzzInput.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Configured sites and ID-link bases in the shapes users type them.
const QString sites[] = {u"https://acme.atlassian.net"_s, u"acme.atlassian.net/"_s, u"http://127.0.0.1:8080/jira"_s,
                         u"https://ACME.atlassian.net/"_s, u""_s};
const QString idBases[] = {u"https://crm.example.com/accounts/"_s, u"https://crm.example.com/accounts"_s,
                           u"https://acme.atlassian.net/browse/"_s, u""_s};

struct Describe {
    QString operator()(const JiraRef& ref) const
    {
        return u"jira "_s + ref.key + u' ' + ref.url + u' ' + ref.commentId.value_or(u"-"_s);
    }
    QString operator()(const ConfluenceRef& ref) const
    {
        return u"confluence "_s + ref.pageId + u' ' + ref.spaceKey + u' ' + ref.typeLabel() + u' ' + ref.url;
    }
    QString operator()(const AccountRef& ref) const { return u"account "_s + ref.id + u' ' + ref.url; }
};

QString describe(const std::optional<Enrichment::DetectedRef>& ref)
{
    return ref ? std::visit(Describe{}, *ref) : u"none"_s;
}

// Detection without any shortcut: every distinct candidate in order through the Jira and then the
// Confluence recogniser, and only then every candidate through the ID-link one.
std::optional<Enrichment::DetectedRef> detectByRecognisers(Pasteboard& pasteboard, const QString& baseURL,
                                                           const QString& accountBaseURL)
{
    const QStringList candidates = Enrichment::clipboardURLCandidates(pasteboard);
    for (const QString& candidate : candidates) {
        if (std::optional<JiraRef> jira = JiraClient::extractRef(candidate, baseURL))
            return Enrichment::DetectedRef{*jira};
        if (std::optional<ConfluenceRef> page = ConfluenceClient::extractRef(candidate, baseURL))
            return Enrichment::DetectedRef{*page};
    }
    const QString base = AccountClient::normalizedBase(accountBaseURL);
    if (base.isEmpty())
        return std::nullopt;
    for (const QString& candidate : candidates) {
        if (std::optional<AccountRef> account = AccountClient::extractRef(candidate, base))
            return Enrichment::DetectedRef{*account};
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzInput::startApplication(argc, argv);
    return 0;
}

// Input: one byte choosing the site, the ID-link base and which flavours are there, then the plain text and
// the HTML as UTF-8 fields.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput::Fields fields(data, size);
    const std::uint8_t choice = fields.byte();
    const QString& site = sites[choice % std::size(sites)];
    const QString& idBase = idBases[(choice / 8) % std::size(idBases)];
    const bool withPlain = !(choice & 0x20);
    const bool withHtml = !(choice & 0x40);
    const QByteArray plain = fields.bytes();
    const QByteArray html = fields.bytes();

    MemoryPasteboard pasteboard;
    PasteboardItem item;
    if (withPlain)
        item.setData(plain, PasteboardType::string);
    if (withHtml)
        item.setData(html, PasteboardType::html);
    pasteboard.simulateExternalCopy({item});

    const QString found = describe(Enrichment::detectRef(pasteboard, site, idBase));
    const QString expected = describe(detectByRecognisers(pasteboard, site, idBase));
    FuzzInput::check(found == expected, "detection finds what the recognisers find",
                     u"site "_s + site + u"\nfound    "_s + found + u"\nexpected "_s + expected);
    return 0;
}
