/*
 * Feeds request lines to a session and compares the JSON replies literally, for requests that fail
 * while being parsed, looked up or checked. The cases run from text that is no JSON object,
 * through wrongly typed members and unknown names, to missing arguments.
 */
#include <gtest/gtest.h>

#include "session.h"

using qvclient::Json;
using qvclient::JsonLine;
using qvclient::Session;

// Requests that never reach the server: each gets an error naming the
// problem, and the session takes the next request.
TEST(Session, MalformedRequestsGetAnErrorAndTheSessionGoesOn)
{
    struct Case {
        const char* line;
        const char* response;
    };
    // A reply repeats "call" once the name could be read; the first three cases have no usable
    // name, so theirs holds the error alone.
    const Case cases[] = {
        {"garbage", R"({"error":"malformed request: not a JSON object"})"},
        {"[1,2]", R"({"error":"malformed request: not a JSON object"})"},
        {R"({"args":{}})", R"({"error":"malformed request: \"call\" must name a method"})"},
        {R"({"call":"EndVXCase","args":[0]})",
         R"({"call":"EndVXCase","error":"malformed request: \"args\" must be an object"})"},
        {R"({"call":"GetFlowSheetData","answers":"ok"})",
         R"({"call":"GetFlowSheetData","error":"malformed request: \"answers\" must be a list of \"ok\"/\"cancel\""})"},
        {R"({"call":"OpenEverything"})", R"({"call":"OpenEverything","error":"unknown method OpenEverything"})"},
        {R"({"call":"$reboot"})", R"({"call":"$reboot","error":"unknown program request $reboot"})"},
        {R"({"call":"EndVXCase"})", R"({"call":"EndVXCase","error":"missing argument \"isStartedByVarnex\""})"},
        {R"({"call":"$simulator.start","args":{}})",
         R"({"call":"$simulator.start","error":"\"path\" names the case to load"})"},
    };
    // One session serves all the cases, so each reply also shows that the bad request before it
    // did no lasting harm.
    Session session;
    for (const Case& c : cases) EXPECT_EQ(JsonLine(session.HandleLine(c.line)), c.response) << c.line;

    // Nesting is refused before anything copies the value: copying is recursive.
    for (std::size_t depth : {65u, 5000u, 100000u}) {
        // The brackets are balanced, so depth is the only objection. 65 lists exceed the limit of
        // 64 by themselves, however the two enclosing objects are counted.
        const std::string line =
            R"({"call":"PutVisible","args":{"bVisFlag":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
        EXPECT_EQ(JsonLine(session.HandleLine(line)), R"({"error":"malformed request: nested deeper than 64 levels"})")
            << depth;
    }
    EXPECT_EQ(JsonLine(session.HandleLine(R"({"call":"EndVXCase","args":{"isStartedByVarnex":"[[[["}})")),
              R"({"call":"EndVXCase","error":"argument \"isStartedByVarnex\": expected an integer, got \"[[[[\""})")
        << "brackets inside a text are no nesting";
}
