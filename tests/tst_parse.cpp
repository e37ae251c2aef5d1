// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

// The pure parts of the game: reading a guess text and drawing a secret.
#include "game.h"
#include "tickseed.h"

#include <QFile>
#include <QTest>
#include <climits>

class TestParse : public QObject {
    Q_OBJECT

private slots:
    void parseGuessText_data();
    void parseGuessText();
    void parseReadsOnlyItsView();
    void scaleToSecret_data();
    void scaleToSecret();
    void drawSecretMatchesPublishedGenerator();
    void drawSecretStaysInRange();
    void drawSecretRepeatsForTheSameTick();
    void tickSeedIsMillisecondsSinceBoot();
};

namespace {
const std::optional<std::int32_t> Invalid = std::nullopt;
}

namespace QTest {
template <> char* toString(const std::optional<std::int32_t>& t) {
    return qstrdup(t ? QByteArray::number(*t).constData() : "invalid");
}
} // namespace QTest

void TestParse::parseGuessText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<std::int32_t>>("expected");

    auto row = [](const char* name, const QString& text, std::optional<std::int32_t> value) {
        QTest::newRow(name) << text << value;
    };
    // What typing brings: digits or nothing.
    row("empty", "", Invalid);
    // A null text points at no characters at all: nothing may be read.
    row("null", QString(), Invalid);
    row("digit", "7", 7);
    row("three digits", "500", 500);
    row("leading zero", "0500", 500);
    // Leading zeros: skipped, but a lone zero stays.
    row("zero", "0", 0);
    row("zeros", "000", 0);
    row("minus zero", "-0", 0);
    row("plus zero", "+0", 0);
    row("hex zero", "$0", 0);
    row("hex zeros", "$000", 0);
    row("many leading zeros", "00000000002147483647", INT_MAX);
    // Leading blanks: spaces and tabs before, never after.
    row("leading blank", " 42", 42);
    row("leading tab", "\t42", 42);
    row("mixed leading blanks", " \t \t42", 42);
    row("trailing blank", "42 ", Invalid);
    row("trailing tab", "42\t", Invalid);
    row("inner blank", "4 2", Invalid);
    row("leading newline", "\n42", Invalid);
    row("trailing newline", "42\r\n", Invalid);
    row("only blanks", "   ", Invalid);
    // Sign: one, before any prefix.
    row("minus", "-5", -5);
    row("plus", "+5", 5);
    row("blank then sign", "  -5", -5);
    row("lone minus", "-", Invalid);
    row("lone plus", "+", Invalid);
    row("sign then blank", "- 5", Invalid);
    row("two signs", "--5", Invalid);
    row("sign after prefix", "$-1", Invalid);
    // Base prefix: $, x, X, 0x, 0X for hex, % binary, & octal.
    row("dollar hex", "$1F", 31);
    row("dollar hex lower", "$1f", 31);
    row("x hex", "x1F", 31);
    row("X hex", "X1f", 31);
    row("0x hex", "0x1F", 31);
    row("0X hex", "0XaB", 171);
    row("0x zero", "0x0", 0);
    row("binary", "%101", 5);
    row("octal", "&17", 15);
    row("plus hex", "+$10", 16);
    row("minus binary", "-%11", -3);
    row("lone dollar", "$", Invalid);
    row("lone x", "x", Invalid);
    row("lone X", "X", Invalid);
    row("lone 0x", "0x", Invalid);
    row("lone 0X", "0X", Invalid);
    row("lone percent", "%", Invalid);
    row("lone ampersand", "&", Invalid);
    row("sign and lone prefix", "-$", Invalid);
    row("zeros before x", "00x5", Invalid);
    row("two prefixes", "$$1", Invalid);
    // Digits: of the base only, nothing after them; every digit counts, and
    // the characters next to each range of digits are none.
    row("sign before every digit", "+0123456789", 123456789);
    row("hex every digit", "$10234567", 0x10234567);
    row("hex every upper letter", "$89ABCDEF", static_cast<std::int32_t>(0x89ABCDEFu));
    row("hex every lower letter", "$abcdef", 0xABCDEF);
    row("hex slash", "$/", Invalid);
    row("hex colon", "$:", Invalid);
    row("hex at sign", "$@", Invalid);
    row("hex G", "$G", Invalid);
    row("hex backtick", "$`", Invalid);
    row("hex g", "$g", Invalid);
    row("hex digit past f", "$1G", Invalid);
    row("binary digit 2", "%102", Invalid);
    row("octal digit 8", "&8", Invalid);
    row("hex letter in decimal", "1F", Invalid);
    row("letters", "abc", Invalid);
    row("digit then letter", "4a", Invalid);
    row("digit then colon", "1:", Invalid);
    row("decimal point", "4.0", Invalid);
    row("exponent", "1e3", Invalid);
    // Range: signed in decimal, 32 bits in the other bases.
    row("int max", "2147483647", INT_MAX);
    row("plus int max", "+2147483647", INT_MAX);
    row("int max plus one", "2147483648", Invalid);
    row("plus int max plus one", "+2147483648", Invalid);
    row("int min", "-2147483648", INT_MIN);
    row("int min minus one", "-2147483649", Invalid);
    row("twenty digits", "99999999999999999999", Invalid);
    // Digits whose value would wrap past 64 bits to a small number (2^64 + 5,
    // 2^72 + 5, 2^66 + 5).
    row("wraps past 64 bits", "18446744073709551621", Invalid);
    row("hex wraps past 64 bits", "$1000000000000000005", Invalid);
    row("octal wraps past 64 bits", "&10000000000000000000005", Invalid);
    row("hex all ones", "$FFFFFFFF", -1);
    row("hex all ones negated", "-$FFFFFFFF", 1);
    row("hex sign bit", "$80000000", INT_MIN);
    row("hex sign bit negated", "-$80000000", INT_MIN);
    row("hex int max", "$7FFFFFFF", INT_MAX);
    row("hex int max negated", "-$7FFFFFFF", -INT_MAX);
    row("hex one past 32 bits", "$100000000", Invalid);
    row("hex leading zeros past 8 digits", "$000000000FFFFFFFF", -1);
    row("binary 32 ones", "%" + QString(32, u'1'), -1);
    row("binary 33 digits", "%1" + QString(32, u'0'), Invalid);
    row("octal largest", "&37777777777", -1);
    row("octal one past", "&40000000000", Invalid);
    // Length limit: 255 characters, leading ones included.
    row("255 characters", QString(254, u'0') + "7", 7);
    row("256 characters", QString(255, u'0') + "7", Invalid);
    row("255 with blanks", QString(254, u' ') + "7", 7);
    row("256 with blanks", QString(255, u' ') + "7", Invalid);
    // What a paste can bring.
    row("arabic-indic digits", QString::fromUtf8("\u0664\u0662"), Invalid);
    row("fullwidth digits", QString::fromUtf8("\uFF14\uFF12"), Invalid);
    row("superscript two", QString::fromUtf8("4\u00B2"), Invalid);
    row("unicode minus", QString::fromUtf8("\u22125"), Invalid);
    row("no-break space", QString::fromUtf8("\u00A042"), Invalid);
    row("sharp s", QString::fromUtf8("\u00DF"), Invalid);
    row("NUL after digits", QString("42") + QChar(u'\0'), Invalid);
    row("NUL before digits", QChar(u'\0') + QString("42"), Invalid);
    row("lone NUL", QString(QChar(u'\0')), Invalid);
    row("byte-order mark before digits", QChar(0xFEFF) + QString("0"), Invalid);
    row("byte-order mark after digits", QString("42") + QChar(0xFEFF), Invalid);
    row("very long digits", QString(100000, u'1'), Invalid);
    row("emoji", QString::fromUtf8("4\U0001F600"), Invalid);
}

void TestParse::parseGuessText() {
    QFETCH(QString, text);
    QFETCH(std::optional<std::int32_t>, expected);
    QCOMPARE(ParseGuessText(text), expected);
}

// A view into a longer text ends where it ends, though digits follow it.
void TestParse::parseReadsOnlyItsView() {
    const QString text = QStringLiteral("1234");
    QCOMPARE(ParseGuessText(QStringView(text).first(3)), std::optional<std::int32_t>(123));
    QCOMPARE(ParseGuessText(QStringView(text).first(0)), Invalid);
}

void TestParse::scaleToSecret_data() {
    QTest::addColumn<quint32>("x");
    QTest::addColumn<int>("secret");
    QTest::newRow("smallest x") << 0u << 1;
    QTest::newRow("largest x") << 0xFFFFFFFFu << 1000;
    QTest::newRow("last x of 1") << 4294967u << 1;
    QTest::newRow("first x of 2") << 4294968u << 2;
    QTest::newRow("half") << 0x80000000u << 501;
    // The product needs 42 bits; in 32 bits it would wrap.
    QTest::newRow("product above 32 bits") << 3499211612u << 815;
}

void TestParse::scaleToSecret() {
    QFETCH(quint32, x);
    QFETCH(int, secret);
    QCOMPARE(ScaleToSecret(x), secret);
}

void TestParse::drawSecretMatchesPublishedGenerator() {
    // MT19937's reference output: init_genrand(5489) gives 3499211612 first,
    // init_genrand(1) gives 1791095845; scaled, 815 and 418.
    QCOMPARE(DrawSecret(5489u), 815);
    QCOMPARE(DrawSecret(1u), 418);
}

void TestParse::drawSecretStaysInRange() {
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (std::uint32_t seed = 0; seed < 20000; ++seed) {
        const int secret = DrawSecret(seed);
        lowest = std::min(lowest, secret);
        highest = std::max(highest, secret);
    }
    for (const std::uint32_t seed : {0xFFFFFFFFu, 0x80000000u, 0x7FFFFFFFu}) {
        const int secret = DrawSecret(seed);
        lowest = std::min(lowest, secret);
        highest = std::max(highest, secret);
    }
    QVERIFY2(lowest >= 1, qPrintable(QString::number(lowest)));
    QVERIFY2(highest <= 1000, qPrintable(QString::number(highest)));
    // 20000 draws cover both ends of the range nearly surely; a scale off by
    // one or by a factor would miss them.
    QVERIFY(lowest <= 3);
    QVERIFY(highest >= 998);
}

void TestParse::drawSecretRepeatsForTheSameTick() {
    const std::uint32_t seed = TickSeed();
    QCOMPARE(DrawSecret(seed), DrawSecret(seed));
}

void TestParse::tickSeedIsMillisecondsSinceBoot() {
#ifdef _WIN32
    // Under Wine, /proc/uptime would be read from Linux, whose clock Wine's
    // tick counter does not follow to the millisecond.
    QSKIP("Windows has no second count since boot to compare its tick counter with");
#endif
    // The kernel's own count since boot, suspended time included, in
    // hundredths of a second.
    auto uptime = []() -> std::optional<std::uint32_t> {
        QFile file(QStringLiteral("/proc/uptime"));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QByteArray seconds = file.readLine().split(' ').value(0);
        const qsizetype dot = seconds.indexOf('.');
        if (dot < 0 || seconds.size() - dot != 3)
            return std::nullopt;
        bool whole = false;
        bool hundredths = false;
        const qulonglong s = seconds.left(dot).toULongLong(&whole);
        const qulonglong cs = seconds.mid(dot + 1).toULongLong(&hundredths);
        if (!whole || !hundredths)
            return std::nullopt;
        return static_cast<std::uint32_t>(s * 1000 + cs * 10);
    };
    const std::optional<std::uint32_t> before = uptime();
    if (!before)
        QSKIP("no /proc/uptime to compare with");
    const std::uint32_t tick = TickSeed();
    const std::optional<std::uint32_t> after = uptime();
    QVERIFY(after);
    // /proc/uptime is cut to hundredths. Unsigned differences stay right
    // across a wrap of the 32-bit counter.
    // Both are there (clang-tidy 19 cannot tell that QSKIP returns).
    const std::uint32_t from = before.value_or(0);
    const std::uint32_t to = after.value_or(0);
    const std::uint32_t window = to + 10 - from;
    QVERIFY2(tick - from <= window,
             qPrintable(QStringLiteral("tick %1, uptime %2..%3 ms").arg(tick).arg(from).arg(to)));
}

QTEST_APPLESS_MAIN(TestParse)
#include "tst_parse.moc"
