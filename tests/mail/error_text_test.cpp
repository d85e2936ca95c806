/*
 * Checks MapiErrorText against a table of codes and exact texts. Codes 1 to 26, apart from 7, have
 * a fixed text; the other codes tried fall back to one that carries the number in decimal.
 */
#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "mail/send_mail.h"

namespace torvena {
namespace {

TEST(MapiErrorText, GivesTheTextOfEveryCode)
{
    // The fallback rows sit at the edges: 0 and 27 on either side of the known range, 7 as the gap
    // inside it, and both ends of int, where the number must keep its sign.
    const struct {
        std::int32_t code;
        const char* text;
    } cases[] = {
        {1, "User cancelled request"},
        {2, "General MAPI failure"},
        {3, "Logon failure"},
        {4, "Disk full"},
        {5, "Insufficient memory"},
        {6, "Access denied"},
        {8, "Too many sessions"},
        {9, "Too many files open"},
        {10, "Too many recipients"},
        {11, "Attachment not found"},
        {12, "Failed to open attachment"},
        {13, "Failed to write attachment"},
        {14, "Unknown recipient"},
        {15, "Invalid recipient type"},
        {16, "No messages"},
        {17, "Invalid message"},
        {18, "Text too large."},
        {19, "Invalid session"},
        {20, "Type not supported"},
        {21, "Ambiguous recipient"},
        {22, "Message in use"},
        {23, "Network failure"},
        {24, "Invalid edit fields"},
        {25, "Invalid recipients"},
        {26, "Not supported"},
        // Codes without a text of their own.
        {0, "Unknown Error Code: 0"},
        {7, "Unknown Error Code: 7"},
        {27, "Unknown Error Code: 27"},
        {-1, "Unknown Error Code: -1"},
        {1000, "Unknown Error Code: 1000"},
        {INT_MIN, "Unknown Error Code: -2147483648"},
        {INT_MAX, "Unknown Error Code: 2147483647"},
    };
    // The code is added to the failure output, as the rows have no name.
    for (const auto& c : cases)
        EXPECT_EQ(MapiErrorText(c.code), c.text) << "code " << c.code;
}

} // namespace
} // namespace torvena
