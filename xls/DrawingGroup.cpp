/*
 * Keeps the workbook's drawing group as one OfficeArt container. parse joins the record with its
 * CONTINUE records, pulls the FDGG counts and cluster table into fields, and keeps each
 * picture-store entry and every other child record as raw bytes, along with the records themselves
 * for replay. The mutating calls set m_changed. write then replays the saved records unchanged, or
 * rebuilds the container as the FDGG, the picture store and then the other records.
 */
#include "xls/DrawingGroup.h"

#include "xls/OfficeArt.h"
#include "xls/RecordIds.h"

namespace xls {

void DrawingGroup::parse(const std::vector<const Record *> &records)
{
    Bytes blob;
    for (const Record *r : records) {
        m_original.push_back(*r);
        putBytes(blob, r->data);
    }
    m_exists = true;
    art::Header dgg = art::readHeader(blob, 0, blob.size());
    if (dgg.type != art::DggContainer)
        throw FormatError("The workbook is damaged: its drawing group is not a drawing group");
    m_dggInst = dgg.inst;
    // Children run from byte 8 to the container's end, and each header's length says where the
    // next child begins.
    std::size_t end = 8 + dgg.length;
    for (std::size_t at = 8; at < end;) {
        art::Header h = art::readHeader(blob, at, end);
        std::size_t next = at + 8 + h.length;
        if (h.type == art::Fdgg) {
            Reader in(blob.data() + at + 8, h.length, "drawing group");
            m_spidMax = in.u32();
            std::uint32_t cidcl = in.u32();
            m_cspSaved = in.u32();
            m_cdgSaved = in.u32();
            // The stored count is one more than the number of clusters, so reading starts at 1. A
            // record with fewer than 8 bytes left ends the loop early.
            for (std::uint32_t i = 1; i < cidcl && in.left() >= 8; ++i) {
                std::uint32_t dgid = in.u32();
                m_clusters.push_back({dgid, in.u32()});
            }
        } else if (h.type == art::BStoreContainer) {
            std::size_t storeEnd = next;
            for (std::size_t p = at + 8; p < storeEnd;) {
                art::Header e = art::readHeader(blob, p, storeEnd);
                m_bses.emplace_back(blob.begin() + p, blob.begin() + p + 8 + e.length);
                p += 8 + e.length;
            }
        } else {
            // The picture store follows the FDGG directly; everything else comes after it.
            m_after.emplace_back(blob.begin() + at, blob.begin() + next);
        }
        at = next;
    }
}

void DrawingGroup::create()
{
    m_exists = true;
    m_changed = true;
    m_dggInst = 0;
    m_spidMax = 1024;
    // Default drawing properties of new shapes, as Excel writes them.
    Bytes opt;
    // Four properties of 6 bytes each give the instance 4 and the 24-byte length.
    art::putHeader(opt, 3, 4, art::Opt, 24);
    put16(opt, 0x00BF);
    put32(opt, 0x00080008);
    put16(opt, 0x0181);
    put32(opt, 0x08000041);
    put16(opt, 0x01C0);
    put32(opt, 0x08000040);
    put16(opt, 0x03BF);
    put32(opt, 0x00080000);
    m_after.push_back(opt);
}

std::uint32_t DrawingGroup::storePicture(const Bytes &picture)
{
    art::PictureKind kind = art::pictureKind(picture);
    if (!m_exists)
        create();
    m_changed = true;
    // An equal stored picture is shared and its reference count raised. Otherwise a new entry is
    // appended, and its 1-based index is returned.
    for (std::size_t i = 0; i < m_bses.size(); ++i) {
        if (art::blipStoreEntryHolds(m_bses[i], picture)) {
            addReference(std::uint32_t(i + 1));
            return std::uint32_t(i + 1);
        }
    }
    m_bses.push_back(art::blipStoreEntry(picture, kind));
    return std::uint32_t(m_bses.size());
}

void DrawingGroup::addReference(std::uint32_t pib)
{
    // Indexes out of range, and entries too short to hold the 32-bit count at body offset 24, are
    // ignored.
    if (pib == 0 || pib > m_bses.size() || m_bses[pib - 1].size() < 8 + 28)
        return;
    Bytes &bse = m_bses[pib - 1];
    set32(bse, 8 + 24, get32(bse, 8 + 24) + 1);
    m_changed = true;
}

std::uint16_t DrawingGroup::newDrawingId()
{
    if (!m_exists)
        create();
    m_changed = true;
    std::uint32_t top = 0;
    for (const Cluster &c : m_clusters)
        top = std::max(top, c.dgid);
    ++m_cdgSaved;
    // Returns one more than the larger of the highest cluster drawing id and the previous saved
    // count. For example, with clusters for drawings 1 and 2 and a count of 2, the count becomes 3
    // and the id returned is 3.
    return std::uint16_t(std::max(top, m_cdgSaved - 1) + 1);
}

std::uint32_t DrawingGroup::allocateShapeId(std::uint16_t dgid, std::uint32_t usedMax)
{
    m_changed = true;
    // Cluster i owns ids from (i + 1) * 1024 up to 1023 above that, and used counts the ids handed
    // out from its base. If usedMax falls inside the cluster, used is first raised past it, so the
    // returned id is above usedMax. For example, base 1024, used 3 and usedMax 1030 make used 7
    // and return 1031. When no cluster of dgid has room, a new cluster is added and its first id
    // is returned.
    for (std::size_t i = 0; i < m_clusters.size(); ++i) {
        Cluster &c = m_clusters[i];
        std::uint32_t base = std::uint32_t(i + 1) * 1024;
        if (c.dgid != dgid)
            continue;
        if (usedMax >= base && usedMax < base + 1024 && c.used <= usedMax - base)
            c.used = usedMax - base + 1;
        if (c.used < 1024 && base + c.used > usedMax) {
            std::uint32_t id = base + c.used++;
            ++m_cspSaved;
            m_spidMax = std::max(m_spidMax, id + 1);
            return id;
        }
    }
    m_clusters.push_back({dgid, 0});
    std::uint32_t id = std::uint32_t(m_clusters.size()) * 1024;
    m_clusters.back().used = 1;
    ++m_cspSaved;
    m_spidMax = std::max(m_spidMax, id + 1);
    return id;
}

void DrawingGroup::write(RecordWriter &out) const
{
    if (!m_changed) {
        for (const Record &r : m_original)
            out.write(r);
        return;
    }
    Bytes fdgg;
    // The FDGG body is 16 bytes of counts plus 8 per cluster. Its count field is clusters + 1,
    // which matches what parse expects.
    art::putHeader(fdgg, 0, 0, art::Fdgg, std::uint32_t(16 + 8 * m_clusters.size()));
    put32(fdgg, m_spidMax);
    put32(fdgg, std::uint32_t(m_clusters.size() + 1));
    put32(fdgg, m_cspSaved);
    put32(fdgg, m_cdgSaved);
    for (const Cluster &c : m_clusters) {
        put32(fdgg, c.dgid);
        put32(fdgg, c.used);
    }
    // The FDGG leads the container, whatever came before it.
    Bytes body = fdgg;
    if (!m_bses.empty()) {
        std::size_t size = 0;
        for (const Bytes &b : m_bses)
            size += b.size();
        art::putHeader(body, 0xF, std::uint16_t(m_bses.size()), art::BStoreContainer, std::uint32_t(size));
        for (const Bytes &b : m_bses)
            putBytes(body, b);
    }
    for (const Bytes &b : m_after)
        putBytes(body, b);
    Bytes all;
    art::putHeader(all, 0xF, m_dggInst, art::DggContainer, std::uint32_t(body.size()));
    putBytes(all, body);
    out.writeContinued(rec::DrawingGroup, all);
}

}   // namespace xls
