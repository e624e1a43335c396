// The compound file: small and large streams survive a write and read, and the
// writer's output is read by an independent reader.
#include "xls/CompoundFile.h"
#include "XlsTestTools.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace xlstest;

TEST(XlsCompoundFile, OtherStreamsOfALibreOfficeWorkbookAreKept)
{
    ScratchDir dir;
    std::ofstream(dir / "a.csv") << "x,1\n";
    run("soffice -env:UserInstallation=file://" + (dir / "lo").string() + " --headless --convert-to xls --outdir '"
        + dir.path().string() + "' '" + (dir / "a.csv").string() + "'");
    xls::Bytes original = readBytes(dir / "a.xls");
    xls::CompoundFile file = xls::CompoundFile::parse(original);
    ASSERT_NE(file.stream(u"Workbook"), nullptr);
    ASSERT_NE(file.stream(u"\x05SummaryInformation"), nullptr);
    // Grow the workbook stream past the small-stream cutoff and beyond one allocation sector.
    xls::Bytes big(300'000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = std::uint8_t(i * 7);
    xls::Bytes summary = file.stream(u"\x05SummaryInformation")->data;
    file.stream(u"Workbook")->data = big;
    xls::Bytes written = file.serialize();
    xls::CompoundFile back = xls::CompoundFile::parse(written);
    EXPECT_EQ(back.stream(u"Workbook")->data, big);
    EXPECT_EQ(back.stream(u"\x05SummaryInformation")->data, summary);
}

TEST(XlsCompoundFile, RewrittenFileReadsTheSameInXlrd)
{
    ScratchDir dir;
    makeXlwtSample(dir / "in.xls");
    xls::CompoundFile file = xls::CompoundFile::parse(readBytes(dir / "in.xls"));
    xls::Bytes workbook = file.stream(u"Workbook")->data;
    xls::Bytes written = file.serialize();
    xls::CompoundFile back = xls::CompoundFile::parse(written);
    EXPECT_EQ(back.stream(u"Workbook")->data, workbook);
    EXPECT_EQ(back.stream(u"workbook"), back.stream(u"Workbook")) << "names compare without case";
    EXPECT_EQ(back.stream(u"Missing"), nullptr);
    // The written file is a workbook xlrd reads like the original.
    writeBytes(dir / "rewritten.xls", written);
    EXPECT_EQ(xlrdFacts(dir / "rewritten.xls"), xlrdFacts(dir / "in.xls"));
}
