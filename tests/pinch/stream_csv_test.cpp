// The stream and utility tables: units, empty cells, segments, the errors a
// bad table gets (naming its row and column), and writing a table back.
#include <gtest/gtest.h>

#include "qv/pinch/stream_csv.h"

namespace qv::pinch::test {
namespace {

// Feeds CSV text to the two table readers and checks the parsed problem or the error string. The
// readers fill one StreamTable in turn: the stream table settles the temperature and heat units,
// and the utility table read after it is converted to them. The error cases start from a fresh
// table each time, so no units or rows carry over from one case to the next. The last test goes
// the other way, writing a problem as text and comparing what is read back.
TEST(StreamTable, TakesTheUnitsOfItsColumnsAndConvertsTheRest)
{
    StreamTable table;
    std::string error;
    // The text starts with a UTF-8 byte order mark, ends its lines in CRLF and has an empty line
    // after the units row; none of these may disturb the header or add a stream.
    ASSERT_TRUE(ReadStreamTable("\xEF\xBB\xBFzone,name,t_supply,t_target,heat_flow,dt_cont,htc\r\n"
                                ",,°C,K,kW,K,W/m2/K\r\n"
                                "\r\n"
                                "North,\"Feed, preheated\",20,408.15,230,,500\r\n"
                                "North,Reflux,170,60,330,5,\r\n"
                                "North,Reflux,60,40,50,5,\r\n",
                                "s.csv", table, error))
        << error;
    // The columns disagree, °C for t_supply and K for t_target, and the table keeps °C; the other
    // column is converted to it.
    EXPECT_EQ(table.units.temperature, TemperatureUnit::Celsius);
    EXPECT_EQ(table.units.heatFlow, "kW");
    ASSERT_EQ(table.problem.streams.size(), 2u);
    const Stream& feed = table.problem.streams[0];
    EXPECT_EQ(feed.name, "Feed, preheated");
    // No column gives the side. It follows from the direction of the temperatures: 20 to 135 °C
    // heats up, so the stream is cold.
    EXPECT_EQ(feed.side, Side::Cold);
    // 408.15 K - 273.15 = 135 °C.
    EXPECT_NEAR(feed.tTarget(), 135.0, 1e-9);
    EXPECT_FALSE(IsSet(feed.dtCont)) << "an empty dt_cont takes half the global minimum approach";
    EXPECT_DOUBLE_EQ(feed.segments[0].htc, 0.5) << "kW/m2/K, as the heat flows are in kW";
    const Stream& reflux = table.problem.streams[1];
    EXPECT_EQ(reflux.side, Side::Hot);
    ASSERT_EQ(reflux.segments.size(), 2u) << "rows in a row under one name are one stream's segments";
    // The two segments add up: 330 + 50 = 380 kW.
    EXPECT_EQ(reflux.heat(), 380.0);
    EXPECT_EQ(reflux.dtCont, 5.0);

    // Reads into the table that already holds the streams, so the K and MW columns here must come
    // out in that table's °C and kW. The types "hot" and "Cold" also show that case does not
    // matter.
    ASSERT_TRUE(ReadUtilityTable("name,type,t_supply,t_target,dt_cont,price,htc,heat_flow\n"
                                 ",,K,K,K,EUR/MWh,kW/m2/K,MW\n"
                                 "Steam,hot,473.15,473.15,,36,6,0.4\n"
                                 "Water,Cold,293.15,303.15,5,,,\n",
                                 "u.csv", table, error))
        << error;
    ASSERT_EQ(table.problem.utilities.size(), 2u);
    const Utility& steam = table.problem.utilities[0];
    EXPECT_EQ(steam.side, Side::Hot);
    EXPECT_NEAR(steam.tSupply, 200.0, 1e-9);
    // 36 EUR/MWh / 1000 = 0.036 EUR/kWh, following the table's kW.
    EXPECT_NEAR(steam.price, 0.036, 1e-12) << "per kW and hour";
    EXPECT_EQ(steam.htc, 6.0);
    // 0.4 MW * 1000 = 400 kW.
    EXPECT_NEAR(steam.currentUse, 400.0, 1e-9);
    EXPECT_EQ(table.units.currency, "EUR");
    EXPECT_FALSE(IsSet(table.problem.utilities[1].currentUse));
}

// Each text should fail on the one fault planted in it. Rows count from 1 with the header as row 1
// and the units as row 2, so the first data row is reported as 3.
TEST(StreamTable, BadTablesGetAnErrorNamingTheRowAndColumn)
{
    const std::string header = "name,t_supply,t_target,heat_flow,dt_cont,htc\n";
    const std::string units = ",°C,°C,kW,K,W/m2/K\n";
    struct Case {
        std::string text;
        const char* error;
    };
    // In the second case the units row is left out, so the data row is taken for it and "150" is
    // refused as a unit. A name may recur only in adjacent rows: H, C, H is a repeat, while H, H
    // is one stream whose segments must run the same way.
    const Case cases[] = {
        {"", "s.csv: needs a header row of column names and a row of units"},
        {header + "H,150,60,100,,\n", "s.csv:2: column t_supply: unit \"150\" is not °C, degC, C or K"},
        {"name,t_supply,t_target,heatflow\n", "s.csv:1: unknown column \"heatflow\""},
        {"name,t_supply,t_target\n,C,C\nH,1,2\n", "s.csv:1: no column heat_flow"},
        {"name,t_supply,t_target,heat_flow\n,F,C,kW\nH,1,2,3\n", "s.csv:2: column t_supply: unit \"F\" is not"},
        {"name,t_supply,t_target,heat_flow\n,C,C,\nH,1,2,3\n", "s.csv:2: column heat_flow: no unit"},
        {header + units + "H,150,60,1e2x,,\n", "s.csv:3: column heat_flow: \"1e2x\" is not a number"},
        {header + units + "H,150,60,-5,,\n", "s.csv:3: column heat_flow: must be positive"},
        {header + units + "H,150,60,,,\n", "s.csv:3: column heat_flow: empty"},
        {header + units + "H,150,150,10,,\n", "s.csv:3: column t_target: equals t_supply"},
        {header + units + "H,-300,60,10,,\n", "s.csv:3: column t_supply: below absolute zero"},
        {header + units + "H,150,60,10,-1,\n", "s.csv:3: column dt_cont: must not be negative"},
        {header + units + "H,150,60,10,,0\n", "s.csv:3: column htc: must be positive"},
        {header + units + ",150,60,10,,\n", "s.csv:3: column name: empty"},
        {header + units + "H,150,60,10,,,7\n", "s.csv:3: 7 cells, but the header names 6 columns"},
        {header + units + "H,150,60,10,,\nC,20,90,10,,\nH,90,40,5,,\n",
         "s.csv:5: column name: \"H\" repeats the stream of row 3"},
        {header + units + "H,150,60,10,,\nH,60,90,10,,\n",
         "s.csv:4: column t_target: a segment of H runs the other way"},
        {header + units + "\"H,150,60,10,,\n", "s.csv:3: a quoted cell is not closed"},
        {"name,t_supply,t_target,heat_flow,htc\n,C,C,kW,\nH,150,60,10,3\n",
         "s.csv:2: column htc: values are given but no unit"},
        {header + units, "s.csv:2: no stream below the units row"},
    };
    for (const Case& c : cases) {
        StreamTable table;
        std::string error;
        EXPECT_FALSE(ReadStreamTable(c.text, "s.csv", table, error)) << c.text;
        // Only the start of the message is compared, so an expected text may stop early, as the
        // one for unit "F" does.
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << "\n  got: " << error;
    }

    // Supply and target may be equal for a utility, unlike for a stream, so the 200,200 rows fail
    // only for their type, price unit or repeated name.
    const std::string utilityHead = "name,type,t_supply,t_target,price\n,,C,C,$/kWh\n";
    const Case utilityCases[] = {
        {utilityHead + "S,Warm,200,200,1\n", "u.csv:3: column type: \"Warm\" is neither Hot nor Cold"},
        {utilityHead + "S,Hot,200,210,1\n", "u.csv:3: column t_target: above t_supply"},
        {utilityHead + "W,Cold,30,20,1\n", "u.csv:3: column t_target: below t_supply"},
        {"name,type,t_supply,t_target,price\n,,C,C,$/kW\nS,Hot,200,200,1\n", "u.csv:2: column price: unit \"$/kW\""},
        {utilityHead + "S,Hot,200,200,1\nS,Hot,250,250,1\n",
         "u.csv:4: column name: \"S\" repeats the utility of row 3"},
    };
    for (const Case& c : utilityCases) {
        StreamTable table;
        std::string error;
        EXPECT_FALSE(ReadUtilityTable(c.text, "u.csv", table, error)) << c.text;
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << "\n  got: " << error;
    }
}

// Values are chosen to be hard to carry through text, and most are compared exactly, so a writer
// that rounds its numbers would fail here.
TEST(StreamTable, WrittenTablesReadBackAsTheSameProblem)
{
    Problem problem;
    Stream stream;
    stream.zone = "plant";
    // The comma and the quotes in the name force the writer to quote the cell and escape the inner
    // quotes.
    stream.name = "C1 condenser, \"top\"";
    stream.side = Side::Hot;
    // 1000.0 / 3 has no finite decimal form, so it reads back equal only if enough digits are
    // written. The first segment ends at 354.9, where the second starts. The stream's dtCont is
    // left unset on purpose.
    stream.segments = {{355.31, 354.9, 4.2e5, 3000}, {354.9, 354.0, 1.0e5, 1000.0 / 3}};
    problem.streams.push_back(stream);
    problem.utilities.push_back({"LPS", Side::Hot, 423.15, 423.15, 3.0, 6e-9 * 3600, 6000, 2.5e5});
    const TableUnits units;  // K, W, $
    // The two numbers differ so that the scaling of a utility's own contribution shows: by 12 / 10
    // below.
    const Settings settings{12.0, 10.0};

    StreamTable back;
    std::string error;
    ASSERT_TRUE(ReadStreamTable(WriteStreamTable(problem, units, settings), "s.csv", back, error)) << error;
    ASSERT_TRUE(ReadUtilityTable(WriteUtilityTable(problem, units, settings), "u.csv", back, error)) << error;
    ASSERT_EQ(back.problem.streams.size(), 1u);
    const Stream& s = back.problem.streams[0];
    EXPECT_EQ(s.zone, stream.zone);
    EXPECT_EQ(s.name, stream.name);
    // With no dtCont of its own the stream gets half of 12, which is 6, and that is what the file
    // holds.
    EXPECT_EQ(s.dtCont, 6.0) << "the contribution in force is written";
    ASSERT_EQ(s.segments.size(), 2u);
    EXPECT_EQ(s.segments[1].tTarget, 354.0);
    EXPECT_EQ(s.segments[1].htc, 1000.0 / 3);
    ASSERT_EQ(back.problem.utilities.size(), 1u);
    const Utility& u = back.problem.utilities[0];
    EXPECT_NEAR(u.price, problem.utilities[0].price, 1e-15);
    // The utility's own 3.0 is scaled by 12 / 10 to 3.6 before it is written.
    EXPECT_EQ(u.dtCont, 3.0 * 12.0 / 10.0);
    EXPECT_EQ(u.currentUse, 2.5e5);
}

}  // namespace
}  // namespace qv::pinch::test
