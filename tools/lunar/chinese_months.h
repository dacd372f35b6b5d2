#pragma once
// The months of the Chinese calendar by its rules, from the astronomy:
// - a day runs from midnight to midnight in China's standard time (UTC+8);
// - a month begins on the day of a new moon;
// - the month that holds the winter solstice is the 11th month;
// - when 13 months begin from one 11th month up to the next, the first of
//   them that holds no major solar term (the sun at a multiple of 30
//   degrees) is the leap month and takes the number of the month before it;
//   the others are numbered on from 11: 12, 1, 2, ...

#include <vector>

namespace lunar {

struct Month {
    long start; // Julian day number of its first day
    int number; // 1 to 12
    bool leap;
    double newMoon; // the JDE of the new moon that begins it
};

struct Term {
    long day;      // Julian day number in UTC+8
    int longitude; // 0, 30, ... 330
    double jde;
};

struct Calendar {
    std::vector<Month> months; // in order; the last one's end is unknown
    std::vector<Term> majorTerms;

    // The index of the month that holds the day, or -1.
    int monthOf(long day) const;
    // m×100+d, negated for a leap month; 0 when the day is not covered.
    int code(long day) const;
};

// The months from the 11th month of (firstYear − 1) to the 11th month of lastYear.
Calendar buildCalendar(int firstYear, int lastYear);

} // namespace lunar
