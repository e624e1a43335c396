/*
 * Turns numeric cell values and error codes into the text a sheet shows.
 */
#include "xls/CellRecords.h"

#include <charconv>
#include <cmath>

namespace xls {

std::string numberText(double v)
{
    // Whole values below 1e15 print as integers, so 3.0 gives "3"; all others, including
    // infinities and NaN, take the shortest form that reads back to the same double.
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v));
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string errorText(std::uint8_t code)
{
    switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    case 0x2A: return "#N/A";
    default: return "#ERR";
    }
}

}   // namespace xls
