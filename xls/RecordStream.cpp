/*
 * Reads records from a Reader and checks what RecordWriter writes. begin flushes the gathered room
 * and writes the header, the caller's body appends the payload, and end compares the appended
 * bytes with the declared length. writeContinued splits long data into one record plus CONTINUE
 * records.
 */
#include "xls/RecordStream.h"

#include "xls/RecordIds.h"

#include <algorithm>

namespace xls {

Record readRecord(Reader &in)
{
    Record r;
    r.id = in.u16();
    std::uint16_t length = in.u16();
    // The limit is checked before any payload is read.
    if (length > rec::kMaxData)
        throw FormatError("The workbook is damaged: a record is longer than the format allows");
    r.data = in.bytes(length);
    return r;
}

void RecordWriter::tooMuchRoom(std::size_t bytes)
{
    throw std::logic_error("workbook writer: room for " + std::to_string(bytes) + " bytes asked at once");
}

std::size_t RecordWriter::begin(std::uint16_t id, std::size_t declared)
{
    if (declared > rec::kMaxData)
        throw std::logic_error("workbook writer: record " + std::to_string(id) + " exceeds the record size limit");
    // Bytes gathered through room() go out first, so they stay ahead of this record.
    flush();
    const std::size_t start = m_out.size();
    put16(m_out, id);
    put16(m_out, std::uint16_t(declared));
    return start;
}

void RecordWriter::end(std::uint16_t id, std::size_t start) const
{
    const std::size_t declared = get16(m_out, start + 2);
    const std::size_t written = m_out.size() - start - 4;
    if (written != declared)
        throw std::logic_error("workbook writer: record " + std::to_string(id) + " declares " + std::to_string(declared)
                               + " bytes but " + std::to_string(written) + " were written");
}

void RecordWriter::writeContinued(std::uint16_t id, const Bytes &data)
{
    std::size_t at = 0;
    // A do-while, so empty data still writes one zero-length record. For example, 20000 bytes go
    // out as 8224 bytes in the record, then CONTINUE records of 8224 and 3552 bytes.
    do {
        std::size_t n = std::min(rec::kMaxData, data.size() - at);
        write(at == 0 ? id : rec::Continue, Bytes(data.begin() + at, data.begin() + at + n));
        at += n;
    } while (at < data.size());
}

}   // namespace xls
