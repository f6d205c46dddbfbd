#include "osm/extract_reader.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <osmium/handler.hpp>
#include <osmium/handler/node_locations_for_ways.hpp>
#include <osmium/index/map/sparse_file_array.hpp>
#include <osmium/index/map/sparse_mem_array.hpp>
#include <osmium/io/any_input.hpp>
#include <osmium/visitor.hpp>
#include <stdexcept>
#include <unordered_map>

namespace kivo {
namespace {

using LocationIndex =
    osmium::index::map::SparseFileArray<osmium::unsigned_object_id_type, osmium::Location>;
// Files saved by an editor number their new nodes below zero; they are few.
using NewNodeIndex =
    osmium::index::map::SparseMemArray<osmium::unsigned_object_id_type, osmium::Location>;

constexpr std::size_t kMaxCoords = 4000000000u - 2 * 65536;

// A water area this wide (degrees) is drawn from the main-road views on.
constexpr double kLargeWater = 0.02;

std::string_view Tag(const osmium::TagList& tags, const char* key) {
  const char* v = tags[key];
  return v ? std::string_view(v) : std::string_view();
}

// What the relations a way belongs to make of it.
struct Membership {
  int adminLevel = 0;  // the lowest administrative level it bounds
  bool water = false;  // the outline of a lake or a river's area
};
using Memberships = std::unordered_map<osmium::object_id_type, Membership>;

// The ways of administrative boundaries and of water areas mapped as relations.
class RelationMembers : public osmium::handler::Handler {
 public:
  RelationMembers(Memberships& ways, int64_t& n) : ways_(ways), n_(n) {}
  void relation(const osmium::Relation& r) {
    ++n_;
    const osmium::TagList& tags = r.tags();
    const int level =
        Tag(tags, "boundary") == "administrative" ? AdminLevel(Tag(tags, "admin_level")) : 0;
    const bool water = Tag(tags, "type") == "multipolygon" &&
                       (Tag(tags, "natural") == "water" || Tag(tags, "waterway") == "riverbank" ||
                        Tag(tags, "landuse") == "reservoir");
    if (level == 0 && !water) return;
    for (const osmium::RelationMember& m : r.members()) {
      if (m.type() != osmium::item_type::way) continue;
      Membership& w = ways_[m.ref()];
      if (level > 0 && (w.adminLevel == 0 || level < w.adminLevel)) w.adminLevel = level;
      w.water = w.water || water;
    }
  }

 private:
  Memberships& ways_;
  int64_t& n_;
};

class Keeper : public osmium::handler::Handler {
 public:
  Keeper(OsmExtract& out, const Memberships& members) : out_(out), members_(members) {}

  void node(const osmium::Node& n) {
    ++out_.nodesRead;
    const osmium::TagList& tags = n.tags();
    if (tags.empty()) return;
    const float range = PlaceRange(Tag(tags, "place"));
    const std::string_view name = Tag(tags, "name");
    if (range <= 0 || name.empty() || !n.location().valid()) return;
    out_.places.push_back(OsmPlace{std::string(name), n.location().x(), n.location().y(), range});
  }

  void way(const osmium::Way& w) {
    ++out_.waysRead;
    const osmium::TagList& tags = w.tags();
    const osmium::WayNodeList& nodes = w.nodes();
    if (nodes.size() < 2) return;
    OsmWayTags t;
    t.highway = Tag(tags, "highway");
    t.railway = Tag(tags, "railway");
    t.waterway = Tag(tags, "waterway");
    t.natural = Tag(tags, "natural");
    t.boundary = Tag(tags, "boundary");
    t.adminLevel = Tag(tags, "admin_level");
    t.landuse = Tag(tags, "landuse");
    t.closed = nodes.front().ref() == nodes.back().ref();
    if (!members_.empty()) {
      auto it = members_.find(w.id());
      if (it != members_.end()) {
        t.memberAdminLevel = it->second.adminLevel;
        t.memberWater = it->second.water;
      }
    }
    std::optional<OsmClass> cls = ClassifyWay(t);
    if (!cls) return;
    // Feature points are numbered in 32 bits.
    if (out_.coords.size() + 2 * nodes.size() > kMaxCoords)
      throw std::length_error("the extract holds too many ways to draw");
    OsmFeature f;
    f.cls = *cls;
    f.first = static_cast<uint32_t>(out_.coords.size());
    for (const osmium::NodeRef& nr : nodes) {
      const osmium::Location loc = nr.location();
      if (!loc.valid()) {
        ++out_.missingNodes;
        continue;
      }
      out_.coords.push_back(loc.x());
      out_.coords.push_back(loc.y());
      f.box.Add(loc.x(), loc.y());
    }
    f.count = static_cast<uint32_t>((out_.coords.size() - f.first) / 2);
    if (f.count < 2) {
      out_.coords.resize(f.first);
      return;
    }
    if (f.cls.type == 3 && (t.closed || t.memberWater) &&
        std::max(f.box.East() - f.box.West(), f.box.North() - f.box.South()) > kLargeWater)
      f.cls.detail = OsmDetail::kMiddle;
    if (f.cls.road) {
      ++out_.roads;
      std::string_view name = Tag(tags, "name");
      if (name.empty()) name = Tag(tags, "ref");
      if (!name.empty()) {
        // One number per name, so the ways of one street can be joined.
        auto [it, added] =
            nameIds_.try_emplace(std::string(name), static_cast<int32_t>(out_.names.size()));
        if (added) out_.names.emplace_back(name);
        f.name = it->second;
      }
    }
    out_.box.Add(f.box.west, f.box.south);
    out_.box.Add(f.box.east, f.box.north);
    out_.features.push_back(f);
  }

 private:
  OsmExtract& out_;
  const Memberships& members_;
  std::unordered_map<std::string, int32_t> nameIds_;
};

double Done(const osmium::io::Reader& r) {
  const std::size_t size = r.file_size();
  return size > 0 ? std::min(1.0, static_cast<double>(r.offset()) / static_cast<double>(size)) : 0;
}

}  // namespace

bool ReadOsmExtract(const std::string& path, OsmExtract& out, std::string& whyNot,
                    const OsmReadProgress& progress) {
  out = OsmExtract{};
  try {
    const osmium::io::File file(path);
    // Relations come last in an extract: a first pass finds the ways they make up.
    Memberships memberships;
    {
      osmium::io::Reader reader(file, osmium::osm_entity_bits::relation);
      RelationMembers members(memberships, out.relationsRead);
      while (osmium::memory::Buffer buffer = reader.read()) {
        osmium::apply(buffer, members);
        if (progress) progress(1, 0, Done(reader));
      }
      reader.close();
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> temp(std::tmpfile(), &std::fclose);
    if (!temp) {
      whyNot = "no room for a temporary file of node positions";
      return false;
    }
    LocationIndex index(fileno(temp.get()));
    NewNodeIndex newNodes;
    osmium::handler::NodeLocationsForWays<LocationIndex, NewNodeIndex> locations(index, newNodes);
    locations.ignore_errors();
    Keeper keeper(out, memberships);
    osmium::io::Reader reader(file, osmium::osm_entity_bits::node | osmium::osm_entity_bits::way);
    while (osmium::memory::Buffer buffer = reader.read()) {
      osmium::apply(buffer, locations, keeper);
      if (progress) progress(2, out.waysRead, Done(reader));
    }
    reader.close();
  } catch (const std::exception& e) {
    whyNot = e.what();
    out = OsmExtract{};
    return false;
  }
  return true;
}

}  // namespace kivo
