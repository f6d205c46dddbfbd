#include "core/client_filter.h"

#include <gtest/gtest.h>

#include <map>

namespace kivo {
namespace {

constexpr GeoPoint kBoston{42.36, -71.06};
constexpr GeoPoint kNewington{41.75, -72.72};  // about 155 km from Boston
constexpr GeoPoint kDallas{32.78, -96.80};

// The station table as a filter sees it: a few known stations and the own position.
class Book final : public PositionBook {
 public:
  std::map<std::string, GeoPoint> calls{
      {"W1AW", kNewington}, {"N1BOS", kBoston}, {"K5TX", kDallas}, {"N0XAS", kDallas}};
  std::optional<GeoPoint> own = kBoston;
  mutable int asked = 0;

  std::optional<GeoPoint> Of(std::string_view call) const override {
    ++asked;
    const auto it = calls.find(std::string(call));
    if (it == calls.end()) return std::nullopt;
    return it->second;
  }
  std::optional<GeoPoint> Own() const override { return own; }
};

TEST(ClientFilter, DistancesAreGreatCircleKilometres) {
  EXPECT_NEAR(DistanceKm(kBoston, kNewington), 155, 5);
  EXPECT_NEAR(DistanceKm(kBoston, kDallas), 2500, 30);
  EXPECT_NEAR(DistanceKm({0, 179.5}, {0, -179.5}), 111, 1);  // across the date line
  EXPECT_EQ(DistanceKm(kBoston, kBoston), 0);
}

TEST(ClientFilter, WildcardsMatchAnyRunInAnyCase) {
  const struct {
    const char* pattern;
    const char* text;
    bool match;
  } kCases[] = {
      {"N0CALL", "N0CALL", true},
      {"N0CALL", "n0call", true},
      {"N0CALL", "N0CALL-9", false},
      {"N0CALL*", "N0CALL-9", true},
      {"*-9", "K1ABC-9", true},
      {"*-9", "K1ABC-10", false},
      {"K*C", "K1ABC", true},
      {"K*C", "K1ABD", false},
      {"*", "", true},
      {"", "", true},
      {"A*B*C", "AXXBYYC", true},
      {"A*B*C", "AXXBYY", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.text);
    EXPECT_EQ(WildMatch(c.pattern, c.text), c.match);
  }
}

TEST(ClientFilter, TheParserKeepsWhatItUnderstandsAndNamesTheRest) {
  const struct {
    const char* text;
    const char* kept;
    std::vector<std::string> bad;
  } kCases[] = {
      {"r/42.3/-71.0/50", "r/42.3/-71.0/50", {}},
      {"r/33/-97/200 t/n", "r/33/-97/200 t/n", {}},
      {"  m/200   -p/CW  ", "m/200 -p/CW", {}},
      {"b/N0CALL*/K1ABC-9 o/EOC|1/146.790* u/APRS",
       "b/N0CALL*/K1ABC-9 o/EOC|1/146.790* u/APRS",
       {}},
      {"a/43/-73/41/-70 f/W1AW/25 t/poimqstunwc/W1AW/50",
       "a/43/-73/41/-70 f/W1AW/25 t/poimqstunwc/W1AW/50",
       {}},
      {"s/->/#/T d/WIDE*/W1AW e/T2* g/BLN* q/rR/I",
       "s/->/#/T d/WIDE*/W1AW e/T2* g/BLN* q/rR/I",
       {}},
      {"default", "", {}},
      {"", "", {}},
      {"r/91/0/10", "", {"r/91/0/10"}},
      {"r/42/-181/10", "", {"r/42/-181/10"}},
      {"r/42/-71/0", "", {"r/42/-71/0"}},
      {"r/42/-71", "", {"r/42/-71"}},
      {"r/4x/-71/10", "", {"r/4x/-71/10"}},
      {"r/1e3/-71/10", "", {"r/1e3/-71/10"}},
      {"a/41/-73/43/-70", "", {"a/41/-73/43/-70"}},  // north below south
      {"t/pz", "", {"t/pz"}},
      {"t/", "", {"t/"}},
      {"t/p/W1AW", "", {"t/p/W1AW"}},
      {"f/W1AW", "", {"f/W1AW"}},
      {"f/NOT A CALL/10", "", {"f/NOT", "A", "CALL/10"}},  // a blank ends a word
      {"b/", "", {"b/"}},
      {"b/N0CALL//K1ABC", "", {"b/N0CALL//K1ABC"}},
      {"q/", "", {"q/"}},
      {"q/C/X", "", {"q/C/X"}},
      {"os/EOC 1", "", {"os/EOC", "1"}},
      {"x/1 m/10 garbage", "m/10", {"x/1", "garbage"}},
      {"-", "", {"-"}},
      {"--p/CW", "", {"--p/CW"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const FilterParse f = ParseClientFilter(c.text);
    EXPECT_EQ(f.filter.text, c.kept);
    EXPECT_EQ(f.bad, c.bad);
  }
  // Overlong texts and too many terms are cut, and say so.
  std::string many;
  for (int i = 0; i < 40; ++i) many += "p/A" + std::to_string(i) + " ";
  EXPECT_EQ(ParseClientFilter(many).filter.terms.size(), kFilterTermsMax);
  EXPECT_EQ(ParseClientFilter(many).bad.size(), 40 - kFilterTermsMax);
  const FilterParse longOne = ParseClientFilter("b/" + std::string(2000, 'A'));
  EXPECT_TRUE(longOne.filter.Empty());
  EXPECT_FALSE(longOne.bad.empty());
}

TEST(ClientFilter, LinesAreTakenApartOnce) {
  const FilterPacket f =
      FilterFacts("N1XYZ-9>APRS,W1AW*,WIDE2,qAR,K1KIV:;EOC      *111111z4210.00N/07130.00W-x");
  EXPECT_EQ(f.source, "N1XYZ-9");
  EXPECT_EQ(f.dest, "APRS");
  ASSERT_EQ(f.digis.size(), 1u);
  EXPECT_EQ(f.digis[0], "W1AW");
  EXPECT_EQ(f.qConstruct, "qAR");
  EXPECT_EQ(f.entry, "K1KIV");
  EXPECT_EQ(f.types, kTypeObject);
  EXPECT_EQ(f.name, "EOC");

  const struct {
    const char* payload;
    unsigned types;
    const char* name;
    const char* addressee;
  } kKinds[] = {
      {"!4210.00N/07130.00W-", kTypePosition, "", ""},
      {"=4210.00N/07130.00W-", kTypePosition, "", ""},
      {"@111111z4210.00N/07130.00W-", kTypePosition, "", ""},
      {"`c5Il!<>/]\"4W}=", kTypePosition, "", ""},
      {"$GPRMC,...", kTypePosition, "", ""},
      {"$ULTW0031003702CE0069----", kTypeWeather, "", ""},
      {";146.790+ *111111z4210.00N/07130.00Wr", kTypeObject, "146.790+", ""},
      {")AID#2!4210.00N/07130.00W-", kTypeItem, "AID#2", ""},
      {":N1BOS    :Hello{1", kTypeMessage, "", "N1BOS"},
      {":N1BOS    :PARM.Volts", kTypeMessage | kTypeTelemetry, "", "N1BOS"},
      {":NWS-WARN :tornado", kTypeMessage | kTypeNws, "", "NWS-WARN"},
      {"?APRS?", kTypeQuery, "", ""},
      {">On the air", kTypeStatus, "", ""},
      {"T#005,199,000,255,073,123,01101001", kTypeTelemetry, "", ""},
      {"{Q1qwerty", kTypeUser, "", ""},
      {"_10090556c220s004g005t077", kTypeWeather, "", ""},
      {"}W2X>APRS,TCPIP,K1KIV*:>inner status", kTypeStatus, "", ""},
      {"", 0, "", ""},
      {"Z nothing known", 0, "", ""},
  };
  for (const auto& k : kKinds) {
    SCOPED_TRACE(k.payload);
    const FilterPacket p = FilterFacts(std::string("K1ABC>APRS:") + k.payload);
    EXPECT_EQ(p.types, k.types);
    EXPECT_EQ(p.name, k.name);
    EXPECT_EQ(p.addressee, k.addressee);
  }
  // No header: nothing to go by.
  EXPECT_TRUE(FilterFacts("garbage without header").source.empty());
}

TEST(ClientFilter, EachKindOfTermPassesWhatItNames) {
  struct Case {
    const char* filter;
    const char* line;
    std::optional<GeoPoint> at;  // what the station decoded
    const char* symbol;          // table and code
    bool pass;
  };
  const char* kPos = "W1AW>APRS,qAR,K1KIV:!4145.00N/07243.00W#";
  const Case kCases[] = {
      // No filter: the station's whole feed.
      {"", kPos, kNewington, "/#", true},
      {"r/42.36/-71.06/200", kPos, kNewington, "/#", true},
      {"r/42.36/-71.06/100", kPos, kNewington, "/#", false},
      {"r/42.36/-71.06/100 r/41.7/-72.7/10", kPos, kNewington, "/#", true},  // OR'ed
      // No position in the packet: where its sender was last seen.
      {"r/41.75/-72.72/10", "W1AW>APRS,qAR,K1KIV:>status", std::nullopt, "", true},
      {"r/42.36/-71.06/10", "W1AW>APRS,qAR,K1KIV:>status", std::nullopt, "", false},
      {"r/42.36/-71.06/10", "NOBODY>APRS,qAR,K1KIV:>status", std::nullopt, "", false},
      // A message: its addressee within range will do.
      {"r/42.36/-71.06/10", "K5TX>APRS,qAR,K1KIV::N1BOS    :hi{3", std::nullopt, "", true},
      {"a/43/-73/41/-70", kPos, kNewington, "/#", true},
      {"a/43/-72/41/-70", kPos, kNewington, "/#", false},
      {"a/43/-73/41/-70", "K5TX>APRS,qAR,K1KIV:>status", std::nullopt, "", false},
      {"f/N1BOS/200", kPos, kNewington, "/#", true},
      {"f/N1BOS/100", kPos, kNewington, "/#", false},
      {"f/UNKNOWN/20000", kPos, kNewington, "/#", false},
      // m/: the client (N0XAS, in Dallas) where the table knows it.
      {"m/100", "K5TX>APRS,qAR,K1KIV:!3247.00N/09648.00W-", kDallas, "/-", true},
      {"m/100", kPos, kNewington, "/#", false},
      {"p/W1/K5", kPos, kNewington, "/#", true},
      {"p/W2/K5", kPos, kNewington, "/#", false},
      {"b/W1AW", kPos, kNewington, "/#", true},
      {"b/W1A", kPos, kNewington, "/#", false},
      {"b/W1A*", kPos, kNewington, "/#", true},
      {"b/w1aw", kPos, kNewington, "/#", true},
      {"o/146.790*", "W1AW>APRS,qAR,K1KIV:;146.790+ *111111z4145.00N/07243.00Wr", kNewington, "/r",
       true},
      {"o/146.790*", kPos, kNewington, "/#", false},
      {"o/EOC|1", "W1AW>APRS,qAR,K1KIV:;EOC/1    *111111z4145.00N/07243.00Wr", kNewington, "/r",
       true},
      // "~" is a star that is part of the name.
      {"o/NET~", "W1AW>APRS,qAR,K1KIV:;NET*     *111111z4145.00N/07243.00Wr", kNewington, "/r",
       true},
      {"o/NET~", "W1AW>APRS,qAR,K1KIV:;NET1     *111111z4145.00N/07243.00Wr", kNewington, "/r",
       false},
      {"t/p", kPos, kNewington, "/#", true},
      {"t/o", kPos, kNewington, "/#", false},
      {"t/m", "K5TX>APRS,qAR,K1KIV::N1BOS    :hi{3", std::nullopt, "", true},
      {"t/w", "W1AW>APRS,qAR,K1KIV:!4145.00N/07243.00W_", kNewington, "/_", true},
      {"t/w", kPos, kNewington, "/#", false},
      {"t/c", "CW1234>APRS,qAR,K1KIV:_10090556c220s004g005t077", std::nullopt, "", true},
      {"t/c", "K5TX>APRS,qAR,K1KIV:_10090556c220s004g005t077", std::nullopt, "", false},
      {"t/n", "K5TX>APRS,qAR,K1KIV::NWS-WARN :tornado", std::nullopt, "", true},
      {"t/s/N1BOS/200", "W1AW>APRS,qAR,K1KIV:>status", std::nullopt, "", true},
      {"t/s/N1BOS/100", "W1AW>APRS,qAR,K1KIV:>status", std::nullopt, "", false},
      {"t/p/N1BOS/200", "W1AW>APRS,qAR,K1KIV:>status", std::nullopt, "", false},
      {"s/#", kPos, kNewington, "/#", true},
      {"s/->", kPos, kNewington, "/#", false},
      {"s//#", kPos, kNewington, "/#", false},
      {"s//#", "W1AW>APRS:!4145.00NS07243.00W#", kNewington, "S#", true},
      {"s//#/T", "W1AW>APRS:!4145.00NS07243.00W#", kNewington, "S#", false},
      {"s//#/ST", "W1AW>APRS:!4145.00NS07243.00W#", kNewington, "S#", true},
      {"s///S", "W1AW>APRS:!4145.00NS07243.00W&", kNewington, "S&", true},
      {"s/#", "W1AW>APRS:>status", std::nullopt, "", false},
      {"d/W1DIG", "W1AW>APRS,W1DIG*,WIDE2-1,qAR,K1KIV:>x", std::nullopt, "", true},
      {"d/W1DIG", "W1AW>APRS,W1DIG,WIDE2-1,qAR,K1KIV:>x", std::nullopt, "", false},  // not yet used
      {"d/W1*", "W1AW>APRS,W1DIG,WIDE1*,qAR,K1KIV:>x", std::nullopt, "", true},
      {"d/K1KIV", "W1AW>APRS,W1DIG*,qAR,K1KIV:>x", std::nullopt, "",
       false},  // the igate is no digi
      {"e/K1KIV", kPos, kNewington, "/#", true},
      {"e/T2*", kPos, kNewington, "/#", false},
      {"e/T2*", "W1AW>APRS,TCPIP*,qAC,T2TEST:>x", std::nullopt, "", true},
      {"u/APRS", kPos, kNewington, "/#", true},
      {"u/APX*", kPos, kNewington, "/#", false},
      {"g/N1B*", "K5TX>APRS,qAR,K1KIV::N1BOS    :hi{3", std::nullopt, "", true},
      {"g/N1B*", "N1BOS>APRS,qAR,K1KIV:>x", std::nullopt, "", false},
      {"q/R", kPos, kNewington, "/#", true},
      {"q/r", kPos, kNewington, "/#", false},  // the q letters are exact
      {"q/CX", "W1AW>APRS,TCPIP*,qAC,T2TEST:>x", std::nullopt, "", true},
      {"q/C", "W1AW>APRS:>no q construct", std::nullopt, "", false},
      // Exclusions: after the includes, whatever else they say.
      {"r/42.36/-71.06/200 -p/W1", kPos, kNewington, "/#", false},
      {"r/42.36/-71.06/200 -p/W2", kPos, kNewington, "/#", true},
      {"-b/W1AW", kPos, kNewington, "/#", false},
      {"-b/W1AW", "N1BOS>APRS,qAR,K1KIV:>x", std::nullopt, "", true},  // excludes alone: the rest
      {"-t/p", kPos, kNewington, "/#", false},
      // A bad filter holds nothing back.
      {"x/1 garbage", kPos, kNewington, "/#", true},
      // A message to the client passes any filter, exclusions too.
      {"b/NOBODY -p/K5", "K5TX>APRS,qAR,K1KIV::N0XAS    :for you{4", std::nullopt, "", true},
      {"b/NOBODY", "K5TX>APRS,qAR,K1KIV::N0XAS-1  :for someone else{4", std::nullopt, "", false},
  };
  const Book book;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.filter) + " | " + c.line);
    const FilterParse parse = ParseClientFilter(c.filter);
    FilterPacket pkt = FilterFacts(c.line);
    pkt.position = c.at;
    if (c.symbol[0] != 0) {
      pkt.symbolTable = c.symbol[0];
      pkt.symbolCode = c.symbol[1];
    }
    EXPECT_EQ(FilterPasses(parse.filter, pkt, book, "N0XAS"), c.pass);
  }
}

TEST(ClientFilter, MyRangeFallsBackToTheStationsOwnPosition) {
  Book book;
  const ClientFilter f = ParseClientFilter("m/200").filter;
  FilterPacket pkt = FilterFacts("W1AW>APRS,qAR,K1KIV:!4145.00N/07243.00W#");
  pkt.position = kNewington;
  // A client the table does not know: around the station itself (Boston).
  EXPECT_TRUE(FilterPasses(f, pkt, book, "N0NEW"));
  book.own.reset();
  EXPECT_FALSE(FilterPasses(f, pkt, book, "N0NEW"));
}

TEST(ClientFilter, TheTableIsAskedOnlyWhenATermNeedsIt) {
  const Book book;
  FilterPacket pkt = FilterFacts("W1AW>APRS,qAR,K1KIV:!4145.00N/07243.00W#");
  pkt.position = kNewington;
  EXPECT_TRUE(FilterPasses(ParseClientFilter("r/42/-71/300 b/W1AW t/p").filter, pkt, book, "X"));
  EXPECT_EQ(book.asked, 0);
  FilterPacket status = FilterFacts("W1AW>APRS,qAR,K1KIV:>status");
  EXPECT_FALSE(
      FilterPasses(ParseClientFilter("r/0/0/10 r/1/1/10 a/2/1/1/2").filter, status, book, "X"));
  EXPECT_EQ(book.asked, 1);  // once for the sender, whatever the number of range terms
}

}  // namespace
}  // namespace kivo
