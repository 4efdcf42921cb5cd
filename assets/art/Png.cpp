// Writes pictures as PNG files: 8-bit RGBA, every row unfiltered, deflated by zlib at its best.
#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "assets/art/Art.h"

namespace {

// Builds a whole PNG file in memory and writes it in one go. SavePng puts a filter byte before
// each row, compresses the rows as one zlib stream and wraps header, data and end mark with
// PutChunk, which uses PutBigEndian for its numbers. Any mismatch or failure throws with the path
// in the message.
void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data. The array of 5
// accepts a four-letter literal with its terminator, which is not copied.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutBigEndian(out, static_cast<uint32_t>(data.size()));
  const std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  PutBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

void SavePng(const RgbaPicture& picture, const std::string& path) {
  const std::size_t rowBytes = static_cast<std::size_t>(picture.Width) * 4;
  // Checked before the row iterators are formed, which would otherwise run past the end. A 32 x 32
  // icon needs 128 * 32 = 4096 bytes.
  if (picture.Bytes.size() != rowBytes * static_cast<std::size_t>(picture.Height))
    throw std::runtime_error(path + ": picture size and pixels disagree");
  std::vector<uint8_t> rows;
  for (int y = 0; y < picture.Height; ++y) {
    rows.push_back(0);  // filter type: none
    const auto row = picture.Bytes.begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
    rows.insert(rows.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // Carries the buffer's capacity into compress2 and the real size out, hence the resize
  // afterwards.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9) != Z_OK)
    throw std::runtime_error(path + ": cannot compress");
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  PutBigEndian(header, static_cast<uint32_t>(picture.Width));
  PutBigEndian(header, static_cast<uint32_t>(picture.Height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, not interlaced

  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(file, "IHDR", header);
  PutChunk(file, "IDAT", packed);
  PutChunk(file, "IEND", {});

  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) throw std::runtime_error(path + ": cannot create");
  const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
  // fclose comes first in the condition so the file is closed even after a short write. Its own
  // result matters too, as buffered bytes may reach the disk only then.
  if (std::fclose(out) != 0 || !written) throw std::runtime_error(path + ": cannot write");
  std::printf("%s\n", path.c_str());
}
