/*
 * Checks the engine's platform helpers against fixed inputs and results worked out by hand. Small
 * fakes between the tests take the far end of an interface: a recording logger behind os::Printer,
 * an event receiver behind CLogger, a pair of functions behind the clipboard. The random seed,
 * os::Printer::Logger and the host clipboard are process-wide, so the tests that change them put
 * them back before they end; otherwise the tests after them would start from another state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CFPSCounter.h"
#include "CLogger.h"
#include "COSOperator.h"
#include "CVideoModeList.h"
#include "LogLine.h"
#include "OutputCapture.h"
#include "os.h"

using namespace zoz;

namespace {

TEST(Randomizer, FirstValuesFromTheSeed)
{
    // Independent reference: seed * 40692 mod 2147483399 in 64 bits.
    os::Randomizer::reset();
    // 252645135 (0x0F0F0F0F) * 40692 is 10280635833420, whose remainder modulo 2147483399 is
    // 632802407. A reset() without an argument therefore has to restore that seed.
    EXPECT_EQ(632802407, os::Randomizer::rand());
    os::Randomizer::reset();
    long long seed = 0x0F0F0F0F;
    for (int i = 0; i < 1000; ++i) {
        // The product can reach about 8.7e13, hence 64 bits. The modulus is prime and the seed is
        // no multiple of it, so the remainder never becomes 0, where the sequence would get stuck.
        seed = (seed * 40692) % 2147483399;
        const s32 r = os::Randomizer::rand();
        EXPECT_EQ((s32)seed, r);
        EXPECT_GE(r, 1);
        EXPECT_LE(r, 2147483398);
    }
    os::Randomizer::reset(1);
    EXPECT_EQ(40692, os::Randomizer::rand());
    os::Randomizer::reset();
}

TEST(Byteswap, ReversesBytes)
{
    EXPECT_EQ(0x3412u, os::Byteswap::byteswap((u16)0x1234));
    EXPECT_EQ((s16)0x3412, os::Byteswap::byteswap((s16)0x1234));
    EXPECT_EQ(0x78563412u, os::Byteswap::byteswap((u32)0x12345678u));
    // A negative value: the bytes 80 FF FF FF turn into FF FF FF 80. A right shift that drags the
    // sign bit along would spoil the upper bytes.
    EXPECT_EQ((s32)0xFFFFFF80, os::Byteswap::byteswap((s32)0x80FFFFFF));
    const f32 swapped = os::Byteswap::byteswap(1.0f);
    u32 bits;
    std::memcpy(&bits, &swapped, 4);
    EXPECT_EQ(0x0000803Fu, bits);
}

// Keeps one string per call, ending in the numeric level, so one comparison covers the overload
// chosen, the arguments and the order. Level is stored but filters nothing here.
class RecordingLogger : public ILogger {
public:
    ELOG_LEVEL getLogLevel() const override { return Level; }
    void setLogLevel(ELOG_LEVEL ll) override { Level = ll; }
    void log(const c8* text, ELOG_LEVEL ll) override { Lines.push_back(std::string(text) + "|" + std::to_string(ll)); }
    void log(const c8* text, const c8* hint, ELOG_LEVEL ll) override
    {
        Lines.push_back(std::string(text) + "/" + hint + "|" + std::to_string(ll));
    }
    void log(const wchar_t*, const wchar_t*, ELOG_LEVEL ll) override { Lines.push_back("wide-hint|" + std::to_string(ll)); }
    void log(const wchar_t*, ELOG_LEVEL ll) override { Lines.push_back("wide|" + std::to_string(ll)); }

    ELOG_LEVEL Level = ELL_WARNING;
    std::vector<std::string> Lines;
};

TEST(Printer, ForwardsOnlyToAnInstalledLogger)
{
    ASSERT_EQ(nullptr, os::Printer::Logger);
    EXPECT_EQ(ELL_NONE, os::Printer::getLogLevel());
    os::Printer::log("dropped", ELL_ERROR);
    os::Printer::setLogLevel(ELL_INFORMATION);

    RecordingLogger* logger = new RecordingLogger();
    os::Printer::Logger = logger;
    os::Printer::log("a", ELL_ERROR);
    os::Printer::log("b", "file.txt", ELL_WARNING);
    os::Printer::log(L"c", ELL_INFORMATION);
    os::Printer::log(L"d", L"hint", ELL_ERROR);
    os::Printer::setLogLevel(ELL_ERROR);
    EXPECT_EQ(ELL_ERROR, os::Printer::getLogLevel());
    // The wide message arrives with level 0 although the logger's level was ELL_WARNING (1) at
    // that point: the printer forwards without filtering and leaves that decision to the logger.
    const std::vector<std::string> expected = {"a|2", "b/file.txt|1", "wide|0", "wide-hint|2"};
    EXPECT_EQ(expected, logger->Lines);
    // Uninstalled before drop(), or the static pointer would refer to a freed logger.
    os::Printer::Logger = nullptr;
    logger->drop();
}

struct AbsorbingReceiver : public IEventReceiver {
    bool OnEvent(const SEvent& event) override
    {
        if (event.EventType == EET_LOG_TEXT_EVENT)
            Texts.push_back(event.LogEvent.Text);
        return Absorb;
    }
    bool Absorb = true;
    std::vector<std::string> Texts;
};

TEST(Logger, FiltersByLevelAndOffersMessagesToTheReceiver)
{
    AbsorbingReceiver receiver;
    CLogger* logger = new CLogger(&receiver);
    logger->setLogLevel(ELL_WARNING);
    logger->log("info", ELL_INFORMATION);
    logger->log("warn", ELL_WARNING);
    logger->log("err", "hint", ELL_ERROR);
    logger->log(L"wide", ELL_ERROR);
    const std::vector<std::string> expected = {"warn", "err: hint", "wide"};
    EXPECT_EQ(expected, receiver.Texts);
    logger->setReceiver(nullptr);
    logger->setLogLevel(ELL_NONE);
    logger->log("nothing", ELL_ERROR);
    logger->drop();
}

/// What LogLine writes of `text`, read back from a file.
std::string writtenLine(const c8* text)
{
    std::FILE* file = std::tmpfile();
    if (!file)
        return "no file";
    os::LogLine::write(file, text);
    // Switching one stream from writing to reading needs a repositioning call, and the reading has
    // to start at the first byte.
    std::rewind(file);
    std::string out;
    char buffer[512];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        out.append(buffer, n);
    std::fclose(file);
    return out;
}

// A text becomes one line of bytes a terminal only shows: the controls and
// the bytes that are not UTF-8 are escaped, every other letter stays.
TEST(LogLine, WritesEachTextAsOneLineOfReadableBytes)
{
    std::string controls;
    for (int c = 1; c < 0x20; ++c)
        controls += static_cast<char>(c);
    struct Case {
        const char* what;
        std::string text;
        std::string line;
    } cases[] = {
        {"plain text", "promotion page not loaded", "promotion page not loaded"},
        {"every control below 0x20", controls,
         "\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\\t\\n\\x0b\\x0c\\r\\x0e\\x0f\\x10\\x11\\x12\\x13\\x14\\x15\\x16"
         "\\x17\\x18\\x19\\x1a\\x1b\\x1c\\x1d\\x1e\\x1f"},
        {"a line forged after a line break", "cannot read x\nthorsk info: game state 1",
         "cannot read x\\nthorsk info: game state 1"},
        {"DEL", "a\x7f" "b", "a\\x7fb"},
        {"C1 controls in UTF-8, and the first letter after them", "\xc2\x80|\xc2\x9b" "31m|\xc2\x9f|\xc2\xa0",
         "\\u0080|\\u009b31m|\\u009f|\xc2\xa0"},
        {"a path in UTF-8", "/home/j\xc3\xb6rg/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x8e\xae saves\\old",
         "/home/j\xc3\xb6rg/\xe6\x97\xa5\xe6\x9c\xac/\xf0\x9f\x8e\xae saves\\old"},
        {"bytes that are not UTF-8: a raw CSI, Latin-1, overlong, surrogate, past U+10FFFF, cut short",
         "\x9b" "31m \xe9t\xe9 \xc0\x80 \xe0\x80\x80 \xed\xa0\x80 \xf4\x90\x80\x80 \xe6\x97",
         "\\x9b31m \\xe9t\\xe9 \\xc0\\x80 \\xe0\\x80\\x80 \\xed\\xa0\\x80 \\xf4\\x90\\x80\\x80 \\xe6\\x97"},
        {"a lead byte before a control", "\xc3\n", "\\xc3\\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(writtenLine(c.text.c_str()), c.line + "\n") << c.what;
    EXPECT_EQ(writtenLine(nullptr), "\n");
}

// The engine's printer and its own logger without a receiver write their
// lines the same way.
TEST(LogLine, ThePrinterAndTheEnginesLoggerWriteTheirLinesThere)
{
    testsupport::OutputCapture out(stdout);
    os::Printer::print("- Error - File not found   -");
    os::Printer::print("Stage/\x1b]0;owned\x07\r\xc2\x9b" "2J.bdae");
    CLogger* logger = new CLogger(nullptr);
    logger->log("texture", "RES/\n\x1b[31mred.png", ELL_WARNING);
    logger->drop();
    EXPECT_EQ(out.text(), "- Error - File not found   -\n"
                          "Stage/\\x1b]0;owned\\x07\\r\\u009b2J.bdae\n"
                          "texture: RES/\\n\\x1b[31mred.png\n");
}

TEST(FPSCounter, SpansOfAtLeastOneAndAHalfSeconds)
{
    struct Case {
        u32 frames;
        s32 fps;
    };
    // Frames divided by 1.5 s, with these fractions going up: 45 give 30, 46 give 30.67 and read
    // 31, 1 gives 0.67 and reads 1.
    const Case cases[] = {{45, 30}, {46, 31}, {90, 60}, {1, 1}};
    for (const Case& c : cases) {
        video::CFPSCounter counter;
        counter.registerFrame(100000, 10, 1, 0, 0); // closes the first span at once
        EXPECT_EQ(1, counter.getFPS());
        for (u32 i = 1; i < c.frames; ++i)
            counter.registerFrame(100000 + i * 10, 10, 2, 1, 3);
        EXPECT_EQ(1, counter.getFPS()) << "span still open";
        // Exactly 1500 ms after the span opened, which is enough to close it. The closing frame
        // counts and the opening one belongs to the span before, so the loop's frames - 1 calls
        // plus this one make c.frames.
        counter.registerFrame(101500, 7, 4, 5, 6);
        EXPECT_EQ(c.fps, counter.getFPS()) << c.frames;
        EXPECT_EQ(7u, counter.getPrimitive());
        EXPECT_EQ(4u, counter.getDrawCalls());
        EXPECT_EQ(5u, counter.getDrawCalls2D());
        EXPECT_EQ(6u, counter.getTextureBindings());
        // The total runs on across spans: 10 from the first frame, 10 * (frames - 1) from the loop
        // and 7 from the last.
        EXPECT_EQ(10u * c.frames + 7u, counter.getPrimitiveTotal());
    }
    video::CFPSCounter fresh;
    EXPECT_EQ(60, fresh.getFPS());
    // 60 is the answer until a span closes, and 1499 ms is one short.
    fresh.registerFrame(1499, 1, 0, 0, 0);
    EXPECT_EQ(60, fresh.getFPS());
}

TEST(FPSCounter, PrimitivesPerSecondRoundUp)
{
    struct Case {
        u32 primitivesPerFrame;
        u32 lastFrame;
        u32 perSecond;
    };
    // 30 frames over a 1500 ms span.
    const Case cases[] = {{100, 100, 2000}, {100, 101, 2001}, {0, 0, 0}};
    for (const Case& c : cases) {
        video::CFPSCounter counter;
        counter.registerFrame(100000, 0, 0, 0, 0); // closes the first span
        EXPECT_EQ(0u, counter.getPrimitiveAverage());
        for (u32 i = 1; i < 30; ++i)
            counter.registerFrame(100000 + i * 10, c.primitivesPerFrame, 0, 0, 0);
        counter.registerFrame(101500, c.lastFrame, 0, 0, 0);
        EXPECT_EQ(20, counter.getFPS());
        // 29 frames of 100 and a last one of 101 make 3001 in 1.5 s, or 2000.67, reported as 2001.
        EXPECT_EQ(c.perSecond, counter.getPrimitiveAverage()) << c.primitivesPerFrame << "/" << c.lastFrame;
    }
}

TEST(VideoModeList, EmptyListAnswersZero)
{
    video::CVideoModeList* list = new video::CVideoModeList();
    EXPECT_EQ(0, list->getVideoModeCount());
    EXPECT_EQ(core::dimension2di(0, 0), list->getVideoModeResolution(0));
    EXPECT_EQ(core::dimension2di(0, 0), list->getVideoModeResolution(-1));
    EXPECT_EQ(0, list->getVideoModeDepth(0));
    EXPECT_EQ(core::dimension2di(0, 0), list->getDesktopResolution());
    EXPECT_EQ(0, list->getDesktopDepth());
    list->addMode(core::dimension2di(640, 480), 16);
    EXPECT_EQ(core::dimension2di(640, 480), list->getVideoModeResolution(0));
    EXPECT_EQ(core::dimension2di(0, 0), list->getVideoModeResolution(1));
    list->drop();
}

TEST(OSOperator, AnswersFromTheVersionText)
{
    COSOperator* op = new COSOperator("Linux #1 SMP");
    EXPECT_EQ(std::wstring(L"Linux #1 SMP"), op->getOperationSystemVersion());
    EXPECT_EQ(nullptr, op->getTextFromClipboard());
    // Marker values: a failed query has to leave both outputs as they were.
    u32 total = 5, avail = 6;
    EXPECT_FALSE(op->getSystemMemory(&total, &avail));
    EXPECT_EQ(5u, total);
    EXPECT_EQ(6u, avail);
    u32 ticks = 0;
    EXPECT_TRUE(op->getProcessorSpeedMHz(&ticks));
    EXPECT_GT(ticks, 0u);
    EXPECT_TRUE(op->getProcessorSpeedMHz(nullptr));
    op->drop();
}

TEST(OSOperatorClipboard, KeepsTheLastCopyInMemory)
{
    COSOperator* op = new COSOperator("test");
    EXPECT_EQ(op->getTextFromClipboard(), nullptr);
    op->copyToClipboard("one");
    // Null is ignored and keeps the last text, whereas the empty string below is a real copy that
    // replaces it.
    op->copyToClipboard(nullptr);
    EXPECT_STREQ(op->getTextFromClipboard(), "one");
    op->copyToClipboard("");
    EXPECT_STREQ(op->getTextFromClipboard(), "");
    op->drop();
}

} // namespace

namespace {

// The host interface is plain functions with no context argument, so the fake host keeps its state
// at namespace scope.
std::string hostText;
bool hostServes = true;

bool hostCopy(const c8* text)
{
    if (!hostServes)
        return false;
    hostText = text;
    return true;
}

c8* hostPaste()
{
    // Hands out a fresh heap copy on each call, so hostText can change without touching it. Null
    // means the host declines.
    return hostServes ? strdup(hostText.c_str()) : nullptr;
}

TEST(OSOperatorClipboard, UsesTheHostsClipboardWhileItServes)
{
    // Static, as setHostClipboard takes its address and the struct has to live as long as it is
    // installed.
    static const COSOperator::SHostClipboard host = {hostCopy, hostPaste};
    COSOperator::setHostClipboard(&host);
    COSOperator* op = new COSOperator("test");
    hostServes = true;
    op->copyToClipboard("window");
    EXPECT_EQ(hostText, "window");
    // Changed behind the operator's back, so the next read shows whether it asks the host or
    // returns its own "window".
    hostText = "from another program";
    EXPECT_STREQ(op->getTextFromClipboard(), "from another program");

    // A host that declines (no window) leaves the operator its own memory.
    hostServes = false;
    op->copyToClipboard("kept here");
    EXPECT_STREQ(op->getTextFromClipboard(), "kept here");
    EXPECT_EQ(hostText, "from another program");
    // The setting belongs to the class, not to op; clearing it returns later operators to their
    // own memory.
    COSOperator::setHostClipboard(nullptr);
    op->drop();
}

} // namespace
