#include "synthetic_extract.h"

#include <osmium/builder/osm_object_builder.hpp>
#include <osmium/io/any_output.hpp>
#include <osmium/io/header.hpp>
#include <osmium/io/writer.hpp>
#include <osmium/memory/buffer.hpp>
#include <vector>

namespace kivo::bench {
namespace {

constexpr std::size_t kFlushBytes = 4 * 1024 * 1024;

class Out {
 public:
  explicit Out(const std::string& path) : writer_(path, Header(), osmium::io::overwrite::allow) {}
  osmium::memory::Buffer& buffer() { return buffer_; }
  void Commit() {
    buffer_.commit();
    if (buffer_.committed() > kFlushBytes) Flush();
  }
  void Close() {
    Flush();
    writer_.close();
  }

 private:
  static osmium::io::Header Header() {
    osmium::io::Header h;
    h.set("generator", "kivo bench");
    return h;
  }
  void Flush() {
    if (buffer_.committed() == 0) return;
    writer_(std::move(buffer_));
    buffer_ = osmium::memory::Buffer(kFlushBytes * 2, osmium::memory::Buffer::auto_grow::yes);
  }
  osmium::io::Writer writer_;
  osmium::memory::Buffer buffer_{kFlushBytes * 2, osmium::memory::Buffer::auto_grow::yes};
};

}  // namespace

int64_t WriteSyntheticExtract(const std::string& path, int rows, int columns, double lat0,
                              double lon0, double stepDeg, int segments) {
  Out out(path);
  auto id = [&](int r, int c) { return static_cast<osmium::object_id_type>(r) * columns + c + 1; };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const double wind = (r + c) % 2 ? stepDeg * 0.3 : 0;
      osmium::builder::NodeBuilder b(out.buffer());
      b.set_id(id(r, c)).set_version(1).set_location(
          osmium::Location(lon0 + c * stepDeg + wind, lat0 + r * stepDeg + wind));
    }
    out.Commit();
  }
  osmium::object_id_type placeId = id(rows, 0) + 1;
  const int every = std::max(1, static_cast<int>(0.5 / stepDeg));
  for (int r = every / 2; r < rows; r += every) {
    for (int c = every / 2; c < columns; c += every) {
      osmium::builder::NodeBuilder b(out.buffer());
      b.set_id(placeId++).set_version(1).set_location(
          osmium::Location(lon0 + c * stepDeg, lat0 + r * stepDeg));
      osmium::builder::TagListBuilder t(b);
      t.add_tag("place", "town");
      t.add_tag("name", "Town " + std::to_string(placeId));
    }
    out.Commit();
  }
  int64_t ways = 0;
  auto way = [&](const std::vector<osmium::object_id_type>& nodes, int line, bool named) {
    osmium::builder::WayBuilder b(out.buffer());
    b.set_id(++ways).set_version(1);
    {
      osmium::builder::WayNodeListBuilder n(b);
      for (osmium::object_id_type nid : nodes) n.add_node_ref(osmium::NodeRef(nid));
    }
    osmium::builder::TagListBuilder t(b);
    t.add_tag("highway", line % 100 == 0 ? "motorway" : line % 10 == 0 ? "primary" : "residential");
    if (named) t.add_tag("name", "Street " + std::to_string(line));
  };
  std::vector<osmium::object_id_type> nodes;
  for (int along = 0; along < 2; ++along) {
    const int lines = along == 0 ? rows : columns;
    const int length = along == 0 ? columns : rows;
    for (int l = 0; l < lines; ++l) {
      for (int k = 0; k + 1 < length; k += segments) {
        nodes.clear();
        for (int s = k; s <= std::min(length - 1, k + segments); ++s)
          nodes.push_back(along == 0 ? id(l, s) : id(s, l));
        way(nodes, l, along == 0);
      }
      out.Commit();
    }
  }
  out.Close();
  return ways;
}

}  // namespace kivo::bench
