// SPDX-License-Identifier: GPL-3.0-or-later
// Detection over any clipboard finds what the recognisers find when every candidate is tried in order.
#include "enrichment/Detection.h"
#include "platform/fake/MemoryPasteboard.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/support/DetectionOracle.h"
#include "tests/support/SiteDetection.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Configured sites and ID-link bases in the shapes users type them.
const QString sites[] = {u"https://acme.atlassian.net"_s, u"acme.atlassian.net/"_s, u"http://127.0.0.1:8080/jira"_s,
                         u"https://ACME.atlassian.net/"_s, u""_s};
const QString idBases[] = {u"https://crm.example.com/accounts/"_s, u"https://crm.example.com/accounts"_s,
                           u"https://acme.atlassian.net/browse/"_s, u""_s};

using DetectionOracle::describe;
using DetectionOracle::detectByRecognisers;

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

    const QString found = describe(detectOnSite(pasteboard, site, idBase));
    const QString expected = describe(detectByRecognisers(pasteboard, site, idBase));
    FuzzInput::check(found == expected, "detection finds what the recognisers find",
                     u"site "_s + site + u"\nfound    "_s + found + u"\nexpected "_s + expected);
    return 0;
}
