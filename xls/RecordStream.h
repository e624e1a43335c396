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

// The payload of a record whose size is known in advance (the cell table's
// many small records), built in place and appended to the stream at once.
template<std::size_t N>
class FixedRecord {
public:
    FixedRecord &u8(std::uint8_t v)
    {
        m_bytes[m_at++] = v;
        return *this;
    }
    // Little-endian bytes copied as one: the compiler makes each a single store.
    FixedRecord &u16(std::uint16_t v)
    {
        const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
        std::memcpy(m_bytes + m_at, b, 2);
        m_at += 2;
        return *this;
    }
    FixedRecord &u32(std::uint32_t v)
    {
        const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
        std::memcpy(m_bytes + m_at, b, 4);
        m_at += 4;
        return *this;
    }
    const std::uint8_t *data() const { return m_bytes; }
    std::size_t filled() const { return m_at; }

private:
    std::uint8_t m_bytes[N] = {};
    std::size_t m_at = 0;
};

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
    // Fixed-size records gather in a small buffer that goes to the stream in
    // one copy: the cell table writes tens of thousands of them.
    template<std::size_t N>
    void write(std::uint16_t id, const FixedRecord<N> &r)
    {
        static_assert(N + 4 <= kGathered);
        if (r.filled() != N) [[unlikely]]
            unfilled(id);
        if (m_gathered + 4 + N > kGathered) [[unlikely]]
            flush();
        std::uint8_t *p = m_gather + m_gathered;
        const std::uint8_t header[4] = {std::uint8_t(id), std::uint8_t(id >> 8), std::uint8_t(N), std::uint8_t(N >> 8)};
        std::memcpy(p, header, 4);
        std::memcpy(p + 4, r.data(), N);
        m_gathered += 4 + N;
    }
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
    // Out of line, so that writing a fixed record stays small enough to inline.
    [[noreturn]] static void unfilled(std::uint16_t id);
    std::size_t begin(std::uint16_t id, std::size_t declared);
    void end(std::uint16_t id, std::size_t start) const;
    void flush()
    {
        m_out.insert(m_out.end(), m_gather, m_gather + m_gathered);
        m_gathered = 0;
    }
    Bytes m_out;
    static constexpr std::size_t kGathered = 4096;
    std::uint8_t m_gather[kGathered];
    std::size_t m_gathered = 0;
};

}   // namespace xls
