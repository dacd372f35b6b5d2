#pragma once
// Fills a new home with a shop's worth of data for the scale benchmarks:
// members, journal rows and consumption rows, written in bulk through
// prepared statements in one transaction (the program's own saves would take
// hours at a million members).

#include "db/connection.h"

namespace bench {

struct HomeSize {
    int members = 1000000;
    // Journal plus consumption rows, split evenly between the two tables.
    qint64 historyRows = 5000000;
};

// The generated data follows fixed rules so that the benchmark can pick
// arguments whose answers are few: every category but one is common, the
// rare one ("钻石卡") is held by one member in 10,000; points and issue dates
// spread over wide ranges; 300 addresses and 200 goods names repeat.
inline const char* const kRareCategory = "钻石卡";

void generateHome(db::Connection& conn, const HomeSize& size);

// The card number of member i (0-based), as the generator writes it.
QString cardNumberOf(int i);

} // namespace bench
