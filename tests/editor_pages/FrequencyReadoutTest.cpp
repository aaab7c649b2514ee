/*
 * Checks that the live frequency readout shows one decimal place and shows 0.0 Hz for a NaN or
 * infinite pitch.
 */
#include <SettingsPage.h>

#include <gtest/gtest.h>

#include <limits>

TEST (SettingsTexts, LiveFrequencyReadsOneDecimalAndZeroForAPitchThatIsNotFinite)
{
    EXPECT_EQ (SettingsPage::frequencyText (220.0f), "220.0 Hz");
    EXPECT_EQ (SettingsPage::frequencyText (440.06f), "440.1 Hz");
    EXPECT_EQ (SettingsPage::frequencyText (std::numeric_limits<float>::quiet_NaN()), "0.0 Hz");
    EXPECT_EQ (SettingsPage::frequencyText (std::numeric_limits<float>::infinity()), "0.0 Hz");
}
