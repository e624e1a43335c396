/*
 * Constants only: each is the 16-bit id at the start of a BIFF8 record header, the value
 * readRecord puts in Record::id and RecordWriter writes first; kMaxData is the largest payload one
 * record may declare.
 */
#pragma once
// Identifiers of the BIFF8 records the engine reads or writes.
#include <cstdint>

namespace xls::rec {

inline constexpr std::uint16_t Formula = 0x0006;
inline constexpr std::uint16_t Eof = 0x000A;
inline constexpr std::uint16_t ExternSheet = 0x0017;
inline constexpr std::uint16_t Name = 0x0018;
inline constexpr std::uint16_t HPageBreaks = 0x001B;
// RowEditing reads a NOTE's first two bytes as the row of the comment's cell.
inline constexpr std::uint16_t Note = 0x001C;
inline constexpr std::uint16_t FilePass = 0x002F;
inline constexpr std::uint16_t Font = 0x0031;
// Data longer than kMaxData goes on in CONTINUE records right after its record; writeContinued
// gives this id to every chunk after the first.
inline constexpr std::uint16_t Continue = 0x003C;
inline constexpr std::uint16_t Window1 = 0x003D;
inline constexpr std::uint16_t DefColWidth = 0x0055;
inline constexpr std::uint16_t Obj = 0x005D;
inline constexpr std::uint16_t ColInfo = 0x007D;
inline constexpr std::uint16_t BoundSheet = 0x0085;
inline constexpr std::uint16_t Palette = 0x0092;
inline constexpr std::uint16_t StandardWidth = 0x0099;
inline constexpr std::uint16_t MulRk = 0x00BD;
inline constexpr std::uint16_t MulBlank = 0x00BE;
inline constexpr std::uint16_t RString = 0x00D6;
inline constexpr std::uint16_t DbCell = 0x00D7;
inline constexpr std::uint16_t Xf = 0x00E0;
inline constexpr std::uint16_t MergeCells = 0x00E5;
inline constexpr std::uint16_t DrawingGroup = 0x00EB;
inline constexpr std::uint16_t Drawing = 0x00EC;
inline constexpr std::uint16_t Sst = 0x00FC;
inline constexpr std::uint16_t LabelSst = 0x00FD;
inline constexpr std::uint16_t ExtSst = 0x00FF;
inline constexpr std::uint16_t SupBook = 0x01AE;
inline constexpr std::uint16_t Txo = 0x01B6;
inline constexpr std::uint16_t Dimensions = 0x0200;
inline constexpr std::uint16_t Blank = 0x0201;
inline constexpr std::uint16_t Number = 0x0203;
inline constexpr std::uint16_t Label = 0x0204;
inline constexpr std::uint16_t BoolErr = 0x0205;
inline constexpr std::uint16_t String = 0x0207;
inline constexpr std::uint16_t Row = 0x0208;
inline constexpr std::uint16_t Index = 0x020B;
// ARRAY data as RowEditing reads it: the first four bytes hold the range's first and last rows,
// and bytes 12-13 give the length of the tokens starting at byte 14.
inline constexpr std::uint16_t Array = 0x0221;
inline constexpr std::uint16_t DefaultRowHeight = 0x0225;
inline constexpr std::uint16_t Table = 0x0236;
inline constexpr std::uint16_t Window2 = 0x023E;
inline constexpr std::uint16_t Rk = 0x027E;
inline constexpr std::uint16_t Format = 0x041E;
inline constexpr std::uint16_t SharedFormula = 0x04BC;
// Starts each substream, the workbook globals and each sheet alike; an EOF record ends it.
inline constexpr std::uint16_t Bof = 0x0809;

// Payload limit of one record; longer data continues in CONTINUE records.
inline constexpr std::size_t kMaxData = 8224;

}   // namespace xls::rec
