/*
 * Tests EventStreamParser, which turns a server-sent-events body fed in arbitrary pieces into
 * StreamEvent name and data pairs, emitting each event only once its blank-line separator has
 * arrived. The main test feeds every case of kStreams through many cuts of the same bytes and
 * expects identical events, so no rule may depend on where a piece ends. Other tests check
 * pending(), the byte count of the unfinished event, and read_event_block, which reads one block
 * on its own.
 */
#include "client/src/social/event_stream.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zumi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds an expected event; a nullopt data means the block had no data line at all.
StreamEvent event(std::string name, std::optional<std::string> data) {
    return {std::move(name), std::move(data)};
}

// Concatenates the events of every feed call in order, as a caller reading the body would see
// them.
std::vector<StreamEvent> feed_all(EventStreamParser& parser,
                                  const std::vector<std::string>& pieces) {
    std::vector<StreamEvent> events;
    for (const std::string& piece : pieces) {
        for (StreamEvent& e : parser.feed(piece)) events.push_back(std::move(e));
    }
    return events;
}

// The same bytes cut in different ways.
std::vector<std::vector<std::string>> cuts_of(const std::string& bytes) {
    // For n bytes this gives n + 3 cuts: the whole body, one byte per piece, and every two-piece
    // split, including ones with an empty first or last piece. For "ab": {"ab"}, {"a","b"},
    // {"","ab"}, {"a","b"}, {"ab",""}.
    std::vector<std::vector<std::string>> cuts{{bytes}};
    std::vector<std::string> bytewise;
    for (char c : bytes) bytewise.emplace_back(1, c);
    cuts.push_back(bytewise);
    for (std::size_t at = 0; at <= bytes.size(); ++at) {
        cuts.push_back({bytes.substr(0, at), bytes.substr(at)});
    }
    return cuts;
}

struct StreamCase {
    const char* what;
    std::string bytes;
    std::vector<StreamEvent> events;
};

const std::string kEuro = "\xE2\x82\xAC";        // U+20AC
const std::string kFffd = "\xEF\xBF\xBD";        // U+FFFD
const std::string kNnbsp = "\xE2\x80\xAF";       // U+202F, white space
const std::string kIdeoSp = "\xE3\x80\x80";      // U+3000, white space
const std::string kGothic = "\xF0\x90\x8C\xB0";  // U+10330

// Expected events cover only complete blocks; the name defaults to message, and data is nullopt
// with no data line but "" with an empty one.
const std::vector<StreamCase> kStreams = {
    {"two events in one piece",
     "data: {\"a\":1}\n\ndata: [2]\n\n",
     {event("message", "{\"a\":1}"), event("message", "[2]")}},
    {"an unfinished event waits for its separator",
     "data: 1\n\ndata: 2\n",
     {event("message", "1")}},
    {"event name trimmed at both ends", "event:  friends \ndata: x\n\n", {event("friends", "x")}},
    {"Unicode white space trimmed too",
     "event:" + kNnbsp + "friends" + kIdeoSp + "\n\n",
     {event("friends", std::nullopt)}},
    {"only the first event line counts", "event: a\nevent: b\ndata: 1\n\n", {event("a", "1")}},
    {"a capital E is no event line", "Event: friends\ndata: {}\n\n", {event("message", "{}")}},
    {"data lines joined with LF, leading white space gone, trailing kept",
     "data:   {\ndata:}  \n\n",
     {event("message", "{\n}  ")}},
    {"empty data line", "data:\n\n", {event("message", "")}},
    {"comment, id, retry and bare field names are ignored",
     ": ping\nid: 7\nretry: 10\ndata\nevent\nfoo: bar\n\n",
     {event("message", std::nullopt)}},
    {"CR LF lines", "event: friends\r\ndata: 1\r\n\r\n", {event("friends", "1")}},
    {"a lone CR is no line end", "data: a\rb\n\n", {event("message", "a\rb")}},
    {"CR CR LF folds once, then the line's CR is dropped",
     "data: a\r\r\n\n",
     {event("message", "a")}},
    {"multi-byte characters",
     "data: " + kEuro + kGothic + "\n\n",
     {event("message", kEuro + kGothic)}},
    {"invalid bytes become U+FFFD",
     "data: a\xFF"
     "b\xC0\x80"
     "c\n\n",
     {event("message", "a" + kFffd + "b" + kFffd + kFffd + "c")}},
    {"a truncated sequence is one U+FFFD, the next byte kept",
     "data: \xE2\x82"
     "x\n\n",
     {event("message", kFffd + "x")}},
    {"surrogates are refused", "data: \xED\xA0\x80\n\n", {event("message", kFffd + kFffd + kFffd)}},
    {"a truncated sequence before the separator", "data: \xF0\x90\n\n", {event("message", kFffd)}},
    {"three blank lines: one block and an empty one",
     "data: 1\n\n\n\ndata: 2\n\n",
     {event("message", "1"), event("message", std::nullopt), event("message", "2")}},
};

TEST(EventStreamParser, EventsDoNotDependOnHowTheBodyIsCut) {
    for (const StreamCase& c : kStreams) {
        for (const auto& pieces : cuts_of(c.bytes)) {
            EventStreamParser parser;
            // A fresh parser per cut keeps state from leaking between runs; the message names the
            // case and the cut.
            EXPECT_EQ(feed_all(parser, pieces), c.events)
                << c.what << " (" << pieces.size() << " pieces, first " << pieces[0].size()
                << " bytes)";
        }
    }
}

TEST(EventStreamParser, OneEventOverThreePiecesArrivesWithItsSeparator) {
    EventStreamParser parser;
    EXPECT_THAT(parser.feed("data: {\"un"), IsEmpty());
    EXPECT_THAT(parser.feed("read\":3}\n"), IsEmpty());
    EXPECT_THAT(parser.feed("\n"), ElementsAre(event("message", "{\"unread\":3}")));
    // Nothing is left over once the separator has completed the event.
    EXPECT_EQ(parser.pending(), 0u);
}

TEST(EventStreamParser, PendingCountsTheUnfinishedEvent) {
    EventStreamParser parser;
    parser.feed("data: 1\n\ndata: 23");
    // The first, finished event is gone; only the 8 bytes of "data: 23" remain pending.
    EXPECT_EQ(parser.pending(), std::string("data: 23").size());
    parser.feed("\r");  // held back until the next byte tells whether it ends a line
    EXPECT_EQ(parser.pending(), std::string("data: 23").size());
    EXPECT_THAT(parser.feed("\n\n"), ElementsAre(event("message", "23")));
}

TEST(EventStreamParser, AnEventBlockReadAlone) {
    // An event line with nothing after the colon gives an empty name, not the message default.
    EXPECT_EQ(read_event_block("event:\ndata: 1\n\n"), event("", "1"));
    EXPECT_EQ(read_event_block("\n\n"), event("message", std::nullopt));
}

}  // namespace
}  // namespace zumi
