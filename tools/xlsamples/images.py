"""Small pictures drawn without an imaging library, for the sample writers."""
import struct
import zlib


def _pixel(x, y, w, h):
    # A red-to-blue gradient with a white diagonal: easy to recognise when viewed.
    if abs(x * h - y * w) < max(w, h):
        return (255, 255, 255)
    return (255 * x // max(w - 1, 1), 64, 255 * y // max(h - 1, 1))


def png(w=48, h=32):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    raw = b''.join(b'\0' + bytes(c for x in range(w) for c in _pixel(x, y, w, h)) for y in range(h))
    return (b'\x89PNG\r\n\x1a\n'
            + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def bmp24(w=40, h=24):
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = b''.join(bytes(reversed(_pixel(x, y, w, h))) for x in range(w))
        rows.append(row + b'\0' * (stride - len(row)))
    pixels = b''.join(rows)
    header = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels
