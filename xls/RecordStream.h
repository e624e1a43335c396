#pragma once
// Splitting a BIFF stream into records and writing records back, each one
// checked against the size limit of the format.
#include "xls/Bytes.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace xls {

struct Record {
    std::uint16_t id = 0;
    Bytes data;
};

// Little-endian fields written at a cursor, each a single store, returning
// where the next goes: the cell table's many small records are written so,
// into room the RecordWriter gives.
inline std::uint8_t *put16At(std::uint8_t *p, std::uint16_t v)
{
    const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    std::memcpy(p, b, 2);
    return p + 2;
}
inline std::uint8_t *put32At(std::uint8_t *p, std::uint32_t v)
{
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    std::memcpy(p, b, 4);
    return p + 4;
}
// A record's header: its id and the size of the fields that follow.
inline std::uint8_t *headerAt(std::uint8_t *p, std::uint16_t id, std::uint16_t size)
{
    return put16At(put16At(p, id), size);
}

// Reads one record header and payload at the reader's position.
Record readRecord(Reader &in);

class RecordWriter {
public:
    // Writes into `buffer`, emptied, with the capacity it has.
    explicit RecordWriter(Bytes buffer = {}) : m_out(std::move(buffer)) { m_out.clear(); }

    // Writes one record whose header declares `declared` bytes, the payload that
    // `body` appends. A payload over the limit, or a body that appends another
    // count of bytes than the header declares, is an engine fault (std::logic_error).
    template<class Body>
    void write(std::uint16_t id, std::size_t declared, Body &&body)
    {
        const std::size_t start = begin(id, declared);
        body(m_out);
        end(id, start);
    }
    void write(std::uint16_t id, const Bytes &data)
    {
        write(id, data.size(), [&data](Bytes &out) { out.insert(out.end(), data.begin(), data.end()); });
    }
    void write(const Record &r) { write(r.id, r.data); }
    // Room at the stream's end for up to `bytes` (at most kRoom) bytes of
    // whole records, written at the cursor returned; commit() takes the cursor
    // where they end. They gather in a small buffer that goes to the stream in
    // one copy, and nothing else is written between the two calls.
    static constexpr std::size_t kRoom = 4096;
    std::uint8_t *room(std::size_t bytes)
    {
        if (bytes > kRoom) [[unlikely]]
            tooMuchRoom(bytes);
        if (m_gathered + bytes > kRoom)
            flush();
        return m_gather + m_gathered;
    }
    void commit(const std::uint8_t *end) { m_gathered = std::size_t(end - m_gather); }
    // Writes data of any length as the record followed by CONTINUE records.
    void writeContinued(std::uint16_t id, const Bytes &data);
    std::size_t pos() const { return m_out.size() + m_gathered; }
    void reserve(std::size_t bytes) { m_out.reserve(bytes); }
    Bytes &bytes()
    {
        flush();
        return m_out;
    }

private:
    [[noreturn]] static void tooMuchRoom(std::size_t bytes);
    std::size_t begin(std::uint16_t id, std::size_t declared);
    void end(std::uint16_t id, std::size_t start) const;
    void flush()
    {
        m_out.insert(m_out.end(), m_gather, m_gather + m_gathered);
        m_gathered = 0;
    }
    Bytes m_out;
    std::uint8_t m_gather[kRoom];
    std::size_t m_gathered = 0;
};

}   // namespace xls
