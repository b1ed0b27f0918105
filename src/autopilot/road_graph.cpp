#include "autopilot/road_graph.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace autopilot {

namespace {
glm::vec2 flat(const glm::vec3& p) { return {p.x, p.z}; }

// Nearest point of segment ab to p (seen from above): its parameter along ab.
float project(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec2 ab = flat(b) - flat(a);
  const float len2 = glm::dot(ab, ab);
  if (len2 < 1e-12f) return 0.0f;
  return std::clamp(glm::dot(flat(p) - flat(a), ab) / len2, 0.0f, 1.0f);
}

// Where segments ab and cd cross (seen from above), as parameters along each.
bool crossing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float& t, float& u) {
  const glm::vec2 r = flat(b) - flat(a), s = flat(d) - flat(c);
  const float den = r.x * s.y - r.y * s.x;
  if (std::abs(den) < 1e-9f) return false;
  const glm::vec2 ac = flat(c) - flat(a);
  t = (ac.x * s.y - ac.y * s.x) / den;
  u = (ac.x * r.y - ac.y * r.x) / den;
  return t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f;
}

// The places along a lane where its nodes go: (segment index + fraction, node id).
struct Cuts {
  std::vector<std::pair<float, int>> at;
};

glm::vec3 pointAt(const WorldLane& lane, float param) {
  const std::size_t seg = std::min(static_cast<std::size_t>(param), lane.points.size() - 2);
  return glm::mix(lane.points[seg], lane.points[seg + 1], param - static_cast<float>(seg));
}

// Nearest point of a lane to p: parameter and flat distance.
std::pair<float, float> nearestOnLane(const WorldLane& lane, const glm::vec3& p) {
  float bestParam = 0.0f, best = std::numeric_limits<float>::max();
  for (std::size_t s = 0; s + 1 < lane.points.size(); ++s) {
    const float t = project(lane.points[s], lane.points[s + 1], p);
    const glm::vec3 q = glm::mix(lane.points[s], lane.points[s + 1], t);
    const float d = glm::distance(flat(q), flat(p));
    if (d < best) {
      best = d;
      bestParam = static_cast<float>(s) + t;
    }
  }
  return {bestParam, best};
}
}  // namespace

int RoadGraph::addNode(const glm::vec3& p, float width) {
  nodes_.push_back({p, width, {}, {}});
  return static_cast<int>(nodes_.size()) - 1;
}

void RoadGraph::link(int a, int b) {
  if (a == b) return;
  auto& next = nodes_[static_cast<std::size_t>(a)].next;
  if (std::find(next.begin(), next.end(), b) == next.end()) next.push_back(b);
}

RoadGraph RoadGraph::build(const std::vector<WorldLane>& input) {
  RoadGraph g;
  std::vector<WorldLane> lanes;
  for (const auto& l : input)
    if (l.points.size() >= 2) lanes.push_back(l);
  std::vector<Cuts> cuts(lanes.size());
  auto last = [&](const WorldLane& l) { return static_cast<float>(l.points.size() - 1); };
  // Every polyline point is a node of its lane.
  for (std::size_t i = 0; i < lanes.size(); ++i)
    for (std::size_t k = 0; k < lanes[i].points.size(); ++k)
      cuts[i].at.push_back({static_cast<float>(k), g.addNode(lanes[i].points[k], lanes[i].width)});
  // Crossings: one shared node on both lanes, so a car may turn there.
  for (std::size_t i = 0; i < lanes.size(); ++i)
    for (std::size_t j = i + 1; j < lanes.size(); ++j)
      for (std::size_t s = 0; s + 1 < lanes[i].points.size(); ++s)
        for (std::size_t r = 0; r + 1 < lanes[j].points.size(); ++r) {
          float t = 0, u = 0;
          const auto &a = lanes[i].points[s], &b = lanes[i].points[s + 1];
          const auto &c = lanes[j].points[r], &d = lanes[j].points[r + 1];
          if (!crossing(a, b, c, d, t, u)) continue;
          const int n = g.addNode(glm::mix(a, b, t), std::min(lanes[i].width, lanes[j].width));
          cuts[i].at.push_back({static_cast<float>(s) + t, n});
          cuts[j].at.push_back({static_cast<float>(r) + u, n});
        }
  // Ends and starts near another lane run into it or out of it at the nearest point.
  std::vector<std::pair<int, int>> joins;
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const int startNode = cuts[i].at.front().second;
    const int endNode = cuts[i].at[lanes[i].points.size() - 1].second;
    for (std::size_t j = 0; j < lanes.size(); ++j) {
      if (i == j) continue;
      const float reach = std::max(lanes[i].width, lanes[j].width);
      for (const bool atEnd : {true, false}) {
        const glm::vec3 p = atEnd ? lanes[i].points.back() : lanes[i].points.front();
        auto [param, d] = nearestOnLane(lanes[j], p);
        if (d > reach) continue;
        // Joining the other lane at its very end (leaving it at its start) leads nowhere.
        if (atEnd && param >= last(lanes[j]) - 1e-4f) continue;
        if (!atEnd && param <= 1e-4f) continue;
        const int n = g.addNode(pointAt(lanes[j], param), lanes[j].width);
        cuts[j].at.push_back({param, n});
        joins.push_back(atEnd ? std::pair{endNode, n} : std::pair{n, startNode});
      }
    }
  }
  // Each lane: its nodes in driving order, linked one to the next.
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    auto& at = cuts[i].at;
    // The parameter (segment index + fraction) grows along the lane.
    std::stable_sort(at.begin(), at.end(), [](auto& x, auto& y) { return x.first < y.first; });
    for (std::size_t k = 0; k + 1 < at.size(); ++k) {
      g.link(at[k].second, at[k + 1].second);
      if (lanes[i].twoWay) g.nodes_[static_cast<std::size_t>(at[k + 1].second)].against.push_back(at[k].second);
    }
  }
  for (const auto& [a, b] : joins) g.link(a, b);
  // Dead ends turn round into the nearest lane that starts close by.
  for (std::size_t i = 0; i < lanes.size(); ++i) {
    const int endNode = cuts[i].at.back().second;
    if (!g.nodes_[static_cast<std::size_t>(endNode)].next.empty()) continue;
    int best = -1;
    float bestD = 2.0f * lanes[i].width;
    for (std::size_t j = 0; j < lanes.size(); ++j) {
      if (i == j) continue;
      const float d = glm::distance(flat(lanes[i].points.back()), flat(lanes[j].points.front()));
      if (d <= bestD) {
        bestD = d;
        best = cuts[j].at.front().second;
      }
    }
    if (best >= 0) g.link(endNode, best);
  }
  g.index();
  return g;
}

RoadGraph RoadGraph::fromWorld(engine::World& world) {
  std::vector<WorldLane> lanes;
  world.visit(
      [&](engine::GameObject& o) {
        for (auto* r : o.getBehaviours<RoadLane>())
          if (r->enabled())
            for (auto& l : r->worldLanes()) lanes.push_back(std::move(l));
        return true;
      },
      true);
  return build(lanes);
}

void RoadGraph::index() {
  cells_.clear();
  if (nodes_.empty()) return;
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& n : nodes_) {
    lo = glm::min(lo, flat(n.position));
    hi = glm::max(hi, flat(n.position));
  }
  gridMin_ = lo;
  gridSize_ = glm::ivec2(glm::floor((hi - lo) / kCell)) + 1;
  cells_.assign(static_cast<std::size_t>(gridSize_.x * gridSize_.y), {});
  auto file = [&](int a, int b, bool wrongWay) {
    const glm::ivec2 c0 =
        cellOf(glm::min(nodes_[static_cast<std::size_t>(a)].position, nodes_[static_cast<std::size_t>(b)].position));
    const glm::ivec2 c1 =
        cellOf(glm::max(nodes_[static_cast<std::size_t>(a)].position, nodes_[static_cast<std::size_t>(b)].position));
    for (int z = c0.y; z <= c1.y; ++z)
      for (int x = c0.x; x <= c1.x; ++x)
        cells_[static_cast<std::size_t>(z * gridSize_.x + x)].push_back({a, b, wrongWay});
  };
  for (std::size_t a = 0; a < nodes_.size(); ++a) {
    for (int b : nodes_[a].next) file(static_cast<int>(a), b, false);
    for (int b : nodes_[a].against) file(static_cast<int>(a), b, true);
  }
  // The search's edges: each node's lane steps, then its wrong-way steps.
  edges_.clear();
  outStart_.assign(1, 0);
  auto searchEdge = [&](std::size_t a, int b, float factor) {
    const glm::vec3& pa = nodes_[a].position;
    const glm::vec3& pb = nodes_[static_cast<std::size_t>(b)].position;
    const glm::vec2 along = flat(pb) - flat(pa);
    const bool still = glm::dot(along, along) < 1e-8f;
    edges_.push_back({static_cast<int>(a), b, glm::distance(pa, pb), factor,
                      still ? glm::vec2(0.0f) : glm::normalize(along), still});
  };
  for (std::size_t a = 0; a < nodes_.size(); ++a) {
    for (int b : nodes_[a].next) searchEdge(a, b, 1.0f);
    for (int b : nodes_[a].against) searchEdge(a, b, kWrongWayFactor);
    outStart_.push_back(static_cast<int>(edges_.size()));
  }
  wayIn_.clear();
  for (const SearchEdge& e : edges_) wayIn_.push_back({-1, e.length});
  // What each turn from one edge onto the next costs (a U-turn marked -1: its cost is the vehicle's).
  turnStart_.clear();
  turns_.clear();
  for (const SearchEdge& in : edges_) {
    turnStart_.push_back(static_cast<int>(turns_.size()));
    for (int e = outStart_[static_cast<std::size_t>(in.to)]; e < outStart_[static_cast<std::size_t>(in.to) + 1]; ++e) {
      const SearchEdge& out = edges_[static_cast<std::size_t>(e)];
      if (in.still || out.still)
        turns_.push_back({0.0f, 1.0f});
      else
        turns_.push_back({bendCost(in.direction, out.direction, -1.0f),
                          std::clamp(glm::dot(in.direction, out.direction), -1.0f, 1.0f)});
    }
  }
}

void RoadGraph::setBlocked(int from, int to) {
  blocked_.insert({from, to});
  // Either way along a closed lane is closed to the search.
  for (const int n : {from, to})
    if (n >= 0 && static_cast<std::size_t>(n) + 1 < outStart_.size())
      for (int e = outStart_[static_cast<std::size_t>(n)]; e < outStart_[static_cast<std::size_t>(n) + 1]; ++e) {
        SearchEdge& edge = edges_[static_cast<std::size_t>(e)];
        if ((edge.from == from && edge.to == to) || (edge.from == to && edge.to == from)) edge.closed = true;
      }
}

void RoadGraph::setHazards(std::vector<Hazard> hazards, float room) {
  hazards_ = std::move(hazards);
  hazardRoom_ = room;
  nodeCramped_.clear();
  hazardCells_.clear();
  if (hazards_.empty() || cells_.empty()) return;
  // Filed under the cells they come within reach of, so that a look at one place reads a few.
  hazardCells_.assign(cells_.size(), {});
  for (std::size_t i = 0; i < hazards_.size(); ++i) {
    const Hazard& h = hazards_[i];
    const glm::ivec2 c0 = cellOf(glm::vec3(h.min.x - kHazardReach, 0.0f, h.min.y - kHazardReach));
    const glm::ivec2 c1 = cellOf(glm::vec3(h.max.x + kHazardReach, 0.0f, h.max.y + kHazardReach));
    for (int z = c0.y; z <= c1.y; ++z)
      for (int x = c0.x; x <= c1.x; ++x)
        hazardCells_[static_cast<std::size_t>(z * gridSize_.x + x)].push_back(static_cast<int>(i));
  }
  for (const Node& n : nodes_) nodeCramped_.push_back(hazardDistance(n.position) < 0.5f * n.width + room);
}

bool RoadGraph::cramped(const glm::vec3& p) const {
  if (hazards_.empty()) return false;
  auto spot = nearest(p);
  const float width = spot ? nodes_[static_cast<std::size_t>(spot->from)].width : 0.0f;
  return hazardDistance(p) < 0.5f * width + hazardRoom_;
}

float RoadGraph::hazardDistance(const glm::vec3& p) const {
  float best = std::numeric_limits<float>::infinity();
  if (hazardCells_.empty()) return best;
  const glm::ivec2 c = cellOf(p);
  const glm::vec2 q = flat(p);
  for (int i : hazardCells_[static_cast<std::size_t>(c.y * gridSize_.x + c.x)]) {
    const Hazard& h = hazards_[static_cast<std::size_t>(i)];
    best = std::min(best, glm::distance(q, glm::clamp(q, h.min, h.max)));
  }
  return best;
}

glm::ivec2 RoadGraph::cellOf(const glm::vec3& p) const {
  const glm::ivec2 c(glm::floor((flat(p) - gridMin_) / kCell));
  return glm::clamp(c, glm::ivec2(0), gridSize_ - 1);
}

std::optional<RoadGraph::Spot> RoadGraph::nearest(const glm::vec3& p, const glm::vec3* heading,
                                                  bool wrongWayToo) const {
  std::optional<Spot> best;
  if (cells_.empty()) return best;
  float bestScore = std::numeric_limits<float>::max();
  const glm::vec2 h = heading ? flat(*heading) : glm::vec2(0.0f);
  const float hLen = glm::length(h);
  auto consider = [&](const GridEdge& e) {
    if (e.wrongWay && !wrongWayToo) return;
    const glm::vec3& pa = nodes_[static_cast<std::size_t>(e.from)].position;
    const glm::vec3& pb = nodes_[static_cast<std::size_t>(e.to)].position;
    const glm::vec3 q = glm::mix(pa, pb, project(pa, pb, p));
    const float d = glm::distance(flat(q), flat(p));
    // With a heading, a lane that runs the other way counts as that much farther off.
    float score = d;
    const glm::vec2 along = flat(pb) - flat(pa);
    if (hLen > 1e-6f && glm::length(along) > 1e-6f)
      score += kHeadingWeight * (1.0f - glm::dot(along, h) / (glm::length(along) * hLen));
    // Against the traffic only where it leads the way the car already goes.
    if (e.wrongWay) score += kHeadingWeight;
    if (score < bestScore) {
      bestScore = score;
      best = Spot{e.from, e.to, q, d};
    }
  };
  // Rings of cells round p's, until nothing farther out could score better than what was found.
  const glm::ivec2 c = cellOf(p);
  const int rings = std::max(gridSize_.x, gridSize_.y);
  for (int r = 0; r <= rings; ++r) {
    for (int z = c.y - r; z <= c.y + r; ++z)
      for (int x = c.x - r; x <= c.x + r; ++x) {
        if (std::max(std::abs(x - c.x), std::abs(z - c.y)) != r) continue;
        if (x < 0 || z < 0 || x >= gridSize_.x || z >= gridSize_.y) continue;
        for (const GridEdge& e : cells_[static_cast<std::size_t>(z * gridSize_.x + x)]) consider(e);
      }
    // Every edge not looked at yet lies more than r cells from p's own cell in some direction.
    if (bestScore <= static_cast<float>(r) * kCell) break;
  }
  return best;
}

float RoadGraph::turnCost(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float uTurnCost) {
  const glm::vec2 in = flat(b) - flat(a), out = flat(c) - flat(b);
  if (glm::dot(in, in) < 1e-8f || glm::dot(out, out) < 1e-8f) return 0.0f;
  return bendCost(glm::normalize(in), glm::normalize(out), uTurnCost);
}

float RoadGraph::bendCost(const glm::vec2& in, const glm::vec2& out, float uTurnCost) {
  const float cosA = std::clamp(glm::dot(in, out), -1.0f, 1.0f);
  const float quarter = std::acos(cosA) / 1.5707963f;  // right angles turned
  // A turn on the spot (a U-turn between the two sides of a road) only when nothing else leads there.
  if (quarter > kUTurnQuarters) return uTurnCost;
  return kTurnCost * quarter * quarter;
}

std::vector<RoadGraph::Spot> RoadGraph::near(const glm::vec3& p, float reach, bool wrongWayToo) const {
  std::vector<Spot> found;
  if (cells_.empty()) return found;
  const glm::ivec2 c0 = cellOf(p - glm::vec3(reach, 0.0f, reach)), c1 = cellOf(p + glm::vec3(reach, 0.0f, reach));
  for (int z = c0.y; z <= c1.y; ++z)
    for (int x = c0.x; x <= c1.x; ++x)
      for (const GridEdge& e : cells_[static_cast<std::size_t>(z * gridSize_.x + x)]) {
        if (e.wrongWay && !wrongWayToo) continue;
        // An edge filed under several cells is looked at once.
        if (std::any_of(found.begin(), found.end(), [&](const Spot& s) { return s.from == e.from && s.to == e.to; }))
          continue;
        const glm::vec3& pa = nodes_[static_cast<std::size_t>(e.from)].position;
        const glm::vec3& pb = nodes_[static_cast<std::size_t>(e.to)].position;
        const glm::vec3 q = glm::mix(pa, pb, project(pa, pb, p));
        const float d = glm::distance(flat(q), flat(p));
        if (d <= reach) found.push_back({e.from, e.to, q, d});
      }
  std::sort(found.begin(), found.end(), [](const Spot& x, const Spot& y) { return x.distance < y.distance; });
  return found;
}

std::vector<glm::vec3> RoadGraph::route(const Spot& from, const Spot& to) const {
  const Start start{from, 0.0f};
  return route(&start, 1, to, nullptr);
}

std::vector<glm::vec3> RoadGraph::route(const std::vector<Start>& from, const Spot& to, float* cost) const {
  return route(from.data(), from.size(), to, cost);
}

std::vector<glm::vec3> RoadGraph::route(const Start* starts, std::size_t count, const Spot& to, float* cost) const {
  const auto pos = [&](int n) { return nodes_[static_cast<std::size_t>(n)].position; };
  auto withTraffic = [&](int a, int b) {
    const auto& next = nodes_[static_cast<std::size_t>(a)].next;
    return std::find(next.begin(), next.end(), b) != next.end();
  };
  // A start on the goal's edge (either way along it) with the goal ahead: straight there, unless another
  // start does better.
  const float inf = std::numeric_limits<float>::max();
  float best = inf;
  std::vector<glm::vec3> straight;
  for (std::size_t i = 0; i < count; ++i) {
    const Spot& from = starts[i].spot;
    const bool sameEdge = (from.from == to.from && from.to == to.to) || (from.from == to.to && from.to == to.from);
    if (!sameEdge || glm::distance(flat(pos(from.from)), flat(from.position)) >
                         glm::distance(flat(pos(from.from)), flat(to.position)))
      continue;
    const float cost = starts[i].cost + glm::distance(from.position, to.position) *
                                            (withTraffic(from.from, from.to) ? 1.0f : kWrongWayFactor);
    if (cost < best) {
      best = cost;
      straight = {from.position, to.position};
    }
  }
  // A search over edges rather than nodes, so that each turn costs what it takes to drive it; cheapest
  // first by the cost so far plus the straight line from the edge's end to the goal, which no drive
  // beats (a hair less, so rounding never makes it more), so the search heads for the goal. The edges
  // and the search's lists are kept from one plan to the next: a plan allocates nothing once warmed up.
  std::vector<float>& dist = dist_;
  dist.assign(edges_.size(), inf);
  auto ahead = [&](int e) {
    return kBelowStraight * glm::distance(pos(edges_[static_cast<std::size_t>(e)].to), to.position);
  };
  // The edge each was reached from, beside its length: the way in is walked back at every step.
  for (WayIn& w : wayIn_) w.prev = -1;
  auto prevOf = [&](int edge) -> int& { return wayIn_[static_cast<std::size_t>(edge)].prev; };
  // A heap of (cost so far and ahead, edge), cheapest on top, each as one number: a cost is never
  // negative, and the bits of such floats sort as the floats do, so the cost goes on top and the edge
  // breaks ties.
  std::vector<std::uint64_t>& open = open_;
  open.clear();
  auto push = [&](float d, int e) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    open.push_back(std::uint64_t{bits} << 32 | static_cast<std::uint32_t>(e));
    std::push_heap(open.begin(), open.end(), std::greater<>());
  };
  auto edgeAt = [&](int id) -> const SearchEdge& { return edges_[static_cast<std::size_t>(id)]; };
  for (std::size_t i = 0; i < count; ++i) {
    const Spot& from = starts[i].spot;
    for (int e = outStart_[static_cast<std::size_t>(from.from)]; e < outStart_[static_cast<std::size_t>(from.from) + 1];
         ++e)
      if (edgeAt(e).to == from.to) {
        const float d = starts[i].cost + glm::distance(from.position, pos(from.to)) * edgeAt(e).factor;
        if (d >= dist[static_cast<std::size_t>(e)]) continue;
        dist[static_cast<std::size_t>(e)] = d;
        push(d + ahead(e), e);
      }
  }
  int bestEdge = -1;
  // Whether a sharper turn always costs at least as much (a U-turn no less than the sharpest other turn).
  const bool wideCostsMore = uTurnCost_ >= kTurnCost * kUTurnQuarters * kUTurnQuarters;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), std::greater<>());
    const auto bits = static_cast<std::uint32_t>(open.back() >> 32);
    float estimate = 0.0f;
    std::memcpy(&estimate, &bits, sizeof estimate);
    const int e = static_cast<int>(open.back() & 0xffffffffu);
    open.pop_back();
    // An entry from before the edge was reached more cheaply is passed over. (Rounding can take an edge
    // off before a cheaper way to it is found; then it is taken off again, and all it leads to with it.)
    const float d = dist[static_cast<std::size_t>(e)];
    if (estimate != d + ahead(e) || estimate >= best) continue;
    const SearchEdge here = edgeAt(e);
    // Turns are judged against the way the route came in over the last few metres too, so two quick
    // right angles (a U-turn across a crossing) cost what a U-turn costs. (Nothing below changes that
    // way in: every edge on it costs less than those reached from here.)
    int back = e;
    float came = 0.0f;
    while (prevOf(back) >= 0 && came < kTurnMemory) {
      came += wayIn_[static_cast<std::size_t>(back)].length;
      back = prevOf(back);
    }
    const glm::vec2 backIn = flat(pos(here.to)) - flat(pos(edgeAt(back).from));
    const bool backTurns = back != e && glm::dot(backIn, backIn) >= 1e-8f;
    const glm::vec2 backDir = backTurns ? glm::normalize(backIn) : glm::vec2(0.0f);
    // Turning round here costs what the vehicle's turn costs, or more where it would be cramped.
    const float uTurnHere =
        !nodeCramped_.empty() && nodeCramped_[static_cast<std::size_t>(here.to)] ? crampedUTurnCost() : uTurnCost_;
    // Where lanes meet, several nodes share a place, joined by steps of no length. They are stepped
    // through here, not searched: such a step could not carry which way the route came in, so the first
    // way to reach the place (a U-turn, say) would shut out a later one that turns less.
    int ends[kSamePlace];
    std::size_t endCount = 0;
    ends[endCount++] = here.to;
    auto atEnd = [&](int n) { return std::find(ends, ends + endCount, n) != ends + endCount; };
    for (std::size_t i = 0; i < endCount; ++i)
      for (int s = outStart_[static_cast<std::size_t>(ends[i])]; s < outStart_[static_cast<std::size_t>(ends[i]) + 1];
           ++s)
        if (const SearchEdge& step = edgeAt(s); step.still && !step.closed && endCount < kSamePlace && !atEnd(step.to))
          ends[endCount++] = step.to;
    // The goal edge is entered at its start, or (the wrong way) at its end; the turn onto it is judged
    // against the way in too (else a U-turn across a crossing onto a pad's lane would cost nothing).
    for (const bool wrongWay : {false, true}) {
      const int enter = wrongWay ? to.to : to.from;
      const auto& against = nodes_[static_cast<std::size_t>(to.to)].against;
      if (!atEnd(enter) || (wrongWay && std::find(against.begin(), against.end(), to.from) == against.end())) continue;
      float turn = turnCost(pos(here.from), pos(here.to), to.position, uTurnHere);
      const glm::vec2 onto = flat(pos(wrongWay ? to.from : to.to)) - flat(pos(enter));
      if (backTurns && glm::dot(onto, onto) >= 1e-8f)
        turn = std::max(turn, bendCost(backDir, glm::normalize(onto), uTurnHere));
      const float total = d + turn + glm::distance(pos(enter), to.position) * (wrongWay ? kWrongWayFactor : 1.0f);
      if (total < best) {
        best = total;
        bestEdge = e;
      }
    }
    // data(): an edge with no way on starts at the end of the list, which [] may not reach.
    const Turn* turns = turns_.data() + turnStart_[static_cast<std::size_t>(e)];
    for (std::size_t k = 0; k < endCount; ++k) {
      const int firstOut = outStart_[static_cast<std::size_t>(ends[k])];
      for (int e2 = firstOut; e2 < outStart_[static_cast<std::size_t>(ends[k]) + 1]; ++e2) {
        const SearchEdge& next = edgeAt(e2);
        if (next.closed || (next.still && atEnd(next.to))) continue;
        // The turn from this edge onto one leaving its own end is kept with the graph; onto one a step
        // on, it is priced here.
        Turn step = k == 0 ? turns[e2 - firstOut] : Turn{0.0f, 1.0f};
        if (k > 0 && !here.still && !next.still)
          step = {bendCost(here.direction, next.direction, -1.0f),
                  std::clamp(glm::dot(here.direction, next.direction), -1.0f, 1.0f)};
        float turn = step.cost < 0.0f ? uTurnHere : step.cost;
        // A turn from the way in no sharper than the one from this edge costs no more: no need to price it.
        if (backTurns && !next.still &&
            (!wideCostsMore || std::clamp(glm::dot(backDir, next.direction), -1.0f, 1.0f) < step.cosine))
          turn = std::max(turn, bendCost(backDir, next.direction, uTurnHere));
        const float nd = d + next.length * next.factor + turn;
        if (nd < dist[static_cast<std::size_t>(e2)]) {
          dist[static_cast<std::size_t>(e2)] = nd;
          prevOf(e2) = e;
          // What costs more than the best way found yet is never taken off the heap anyway.
          if (const float estimate2 = nd + ahead(e2); estimate2 < best) push(estimate2, e2);
        }
      }
    }
  }
  if (cost) *cost = best;
  if (bestEdge < 0) return straight;
  std::vector<glm::vec3> path{to.position};
  int first = bestEdge;
  for (int e = bestEdge; e != -1; e = prevOf(e)) {
    path.push_back(pos(edgeAt(e).to));
    first = e;
  }
  // The start the way began from (one spot per edge).
  for (std::size_t i = 0; i < count; ++i)
    if (starts[i].spot.from == edgeAt(first).from && starts[i].spot.to == edgeAt(first).to) {
      path.push_back(starts[i].spot.position);
      break;
    }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace autopilot
