/*
 * Feeds text to a line assembler piece by piece and compares the lines it hands to a callback with
 * the expected ones. After the last piece a flush hands out what is still held, so that text
 * without a line end is not lost.
 */
#include "platform/LineAssembler.h"

#include <gtest/gtest.h>
#include "support/CaseNames.h"

namespace zentrel::platform {
namespace {

struct PiecesCase {
    std::vector<std::string> pieces;
    std::vector<std::string> lines;
};

void PrintTo(const PiecesCase& c, std::ostream* os) {
    for (const std::string& piece : c.pieces)
        *os << "piece " << ::testing::PrintToString(piece) << " ";
}

class LineAssemblerTest : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(LineAssemblerTest, LinesDoNotDependOnWhereThePiecesEnd) {
    LineAssembler assembler;
    std::vector<std::string> lines;
    const auto collect = [&](const std::string& line) { lines.push_back(line); };
    for (const auto& piece : GetParam().pieces) assembler.Feed(piece, collect);
    assembler.Flush(collect);
    EXPECT_EQ(lines, GetParam().lines);
}

// In the second case the CR ends one piece and the LF opens the next: they count as one line end,
// giving "a", and "b" joins "c" to "bc". A CR inside a line stays, while one left at the end of
// the input is dropped, so "y\r" gives "y".
INSTANTIATE_TEST_SUITE_P(
    Pieces, LineAssemblerTest,
    ::testing::Values(PiecesCase{{"a\nb\n"}, {"a", "b"}},
                      PiecesCase{{"a\r", "\nb", "c\r\n"}, {"a", "bc"}},
                      PiecesCase{{"last line without end"}, {"last line without end"}},
                      PiecesCase{{"x\r\n\r\n", "y\r"}, {"x", "", "y"}},
                      PiecesCase{{"in\rside\n"}, {"in\rside"}}, PiecesCase{{}, {}}),
    zentrel::test::PrintedName{});

}  // namespace
}  // namespace zentrel::platform
