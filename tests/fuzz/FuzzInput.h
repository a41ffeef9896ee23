// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What every fuzz target shares: an application object for Qt, a way to cut the fuzzer's bytes into fields,
// and a check that stops the run with a readable reason when an invariant breaks.
namespace FuzzInput {

/// The application object the code under test expects; made once, before the first input. With gui, a
/// QGuiApplication on the offscreen platform, as Orvalin itself runs one: values that Qt loads from a file
/// may be images, which need it.
inline void startApplication(int* argc, char*** argv, bool gui = false)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C.UTF-8");
    if (gui)
        static QGuiApplication app(*argc, *argv);
    else
        static QCoreApplication app(*argc, *argv);
}

/// Reads an input as a sequence of fields. Fields are separated by the byte 0x1F (the ASCII unit
/// separator), so a seed file stays readable and a mutation can move text from one field to another.
class Fields {
public:
    Fields(const std::uint8_t* data, std::size_t size) : m_data(reinterpret_cast<const char*>(data), qsizetype(size)) {}

    /// The next byte before any field, or 0 once the input is used up.
    std::uint8_t byte()
    {
        if (m_at >= m_data.size())
            return 0;
        return std::uint8_t(m_data.at(m_at++));
    }

    /// The next field's raw bytes; empty once the input is used up.
    QByteArray bytes()
    {
        if (m_at >= m_data.size())
            return {};
        qsizetype end = m_data.indexOf('\x1f', m_at);
        if (end < 0)
            end = m_data.size();
        const QByteArray out = m_data.sliced(m_at, end - m_at).toByteArray();
        m_at = end + 1;
        return out;
    }

    /// The next field as UTF-8 text (invalid sequences read as U+FFFD).
    QString utf8() { return QString::fromUtf8(bytes()); }

    /// The next field as raw UTF-16 code units when utf16 is set, so lone surrogates and any code unit can
    /// occur; as UTF-8 otherwise.
    QString text(bool utf16)
    {
        const QByteArray raw = bytes();
        if (!utf16)
            return QString::fromUtf8(raw);
        QString out;
        out.reserve(raw.size() / 2);
        for (qsizetype i = 0; i + 1 < raw.size(); i += 2)
            out.append(QChar(char16_t(std::uint8_t(raw.at(i)) | (std::uint8_t(raw.at(i + 1)) << 8))));
        return out;
    }

    bool atEnd() const { return m_at >= m_data.size(); }

private:
    QByteArrayView m_data;
    qsizetype m_at = 0;
};

/// Stops the run, so that the fuzzer keeps the input, when an invariant does not hold.
inline void check(bool holds, const char* invariant, const QString& detail = {})
{
    if (holds)
        return;
    std::fprintf(stderr, "invariant broken: %s\n%s\n", invariant, detail.toUtf8().constData());
    std::abort();
}

} // namespace FuzzInput
