// The shipped XML tables are in the framework's default XML text form, byte for byte.
#include "TestSupport.h"

#include <gtest/gtest.h>

class XmlTablesTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P (XmlTablesTest, FileIsWhatTheFrameworkWritesForItsOwnDocument)
{
    const auto text = testing_support::readAsset (GetParam());
    ASSERT_TRUE (text.isNotEmpty());
    const auto xml = juce::XmlDocument::parse (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->toString(), text); // default format: declaration, wrap at 60, CR LF
}

INSTANTIATE_TEST_SUITE_P (Assets, XmlTablesTest,
                          ::testing::Values ("def_att.xml", "def_rel.xml", "Knee_12.xml",
                                             "Q_12.xml", "Ratio_12.xml", "Thresh_12.xml"));
