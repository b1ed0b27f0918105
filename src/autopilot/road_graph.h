#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <set>
#include <vector>

#include "autopilot/road_lane.h"

namespace engine {
class World;
}

namespace autopilot {

// The lanes of a level joined into one directed graph. Built from the RoadLane pieces that are active
// in the scene, never from names, so it follows the layout (docs/autopilot.md, "How lanes join").
class RoadGraph {
 public:
  struct Node {
    glm::vec3 position{0.0f};
    float width = 0.0f;        // of the lane the node lies on
    std::vector<int> next;     // nodes a car may drive to from here
    std::vector<int> against;  // ... and those it reaches driving a two-way road's lane the wrong way
  };
  // A point on the graph: on the edge from node `from` to node `to`, at `position`.
  struct Spot {
    int from = -1;
    int to = -1;
    glm::vec3 position{0.0f};
    float distance = 0.0f;  // from the point that was asked about, seen from above
  };

  static RoadGraph build(const std::vector<WorldLane>& lanes);
  static RoadGraph fromWorld(engine::World& world);

  const std::vector<Node>& nodes() const { return nodes_; }
  bool empty() const { return nodes_.empty(); }

  // The nearest point on any edge; with a heading, edges that run against it count as up to
  // 2 × kHeadingWeight metres farther. With `wrongWayToo`, a two-way road's lane driven the wrong way
  // counts as an edge too (from/to then run against the lane): where a car already drives against the
  // traffic, it goes on that way rather than turning round.
  std::optional<Spot> nearest(const glm::vec3& p, const glm::vec3* heading = nullptr, bool wrongWayToo = false) const;
  // What a turn from a→b onto b→c costs on top of its length, in metres: a right angle a little, a turn
  // on the spot a lot.
  static float turnCost(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float uTurnCost = kUTurnCost);
  // The same from the two directions (unit vectors seen from above).
  static float bendCost(const glm::vec2& in, const glm::vec2& out, float uTurnCost);
  static constexpr float kTurnCost = 12.0f;
  static constexpr float kUTurnQuarters = 1.6f;  // right angles turned beyond which a turn is a U-turn
  static constexpr float kHeadingWeight = 2.0f;
  static constexpr float kWrongWayFactor = 3.0f;  // a metre against the traffic costs this many
  static constexpr float kUTurnCost = 400.0f;
  static constexpr float kTurnMemory = 14.0f;      // m of the way in that a turn is judged against
  static constexpr float kCell = 8.0f;             // m: the side of a cell of the grid `nearest` looks in
  static constexpr float kBelowStraight = 0.999f;  // of the straight line to the goal that route expects
  static constexpr std::size_t kSamePlace = 8;     // nodes at one place that a route steps through at most

  // The nearest point of every edge within `reach` of p (one spot per edge), nearest first.
  std::vector<Spot> near(const glm::vec3& p, float reach, bool wrongWayToo = false) const;

  // The shortest drive from one spot to another, as the points to pass (start and end spots included).
  // Empty when the goal cannot be reached.
  std::vector<glm::vec3> route(const Spot& from, const Spot& to) const;
  // A place the drive may start from, and what starting there costs on top of the drive (metres).
  struct Start {
    Spot spot;
    float cost = 0.0f;
  };
  // The cheapest drive from any of the starts: a car standing where several lanes meet picks the one
  // that leads on best, not the one that happens to be a metre nearer.
  // With `cost`, what the way found costs (length, turns, wrong-way stretches), or +inf without one.
  std::vector<glm::vec3> route(const std::vector<Start>& from, const Spot& to, float* cost = nullptr) const;
  // A closed edge (something fixed stands across it) is never routed along; a drive may still start or
  // end on it.
  void setBlocked(int from, int to);
  bool blocked(int from, int to) const { return blocked_.count({from, to}) > 0; }
  // What turning round costs the vehicle that asks, in metres of road (a small car turns on a road's
  // width, a bus hardly anywhere).
  void setUTurnCost(float metres) { uTurnCost_ = metres; }
  float uTurnCost() const { return uTurnCost_; }
  // What turning round at `p` costs: more where it is cramped, so the way turns round elsewhere or goes
  // round the block.
  float uTurnCost(const glm::vec3& p) const { return cramped(p) ? crampedUTurnCost() : uTurnCost_; }
  static constexpr float kCrampedUTurnCost = 1600.0f;

  // A place seen from above where no vehicle may go (water, a volume that ends the level as a crash).
  struct Hazard {
    glm::vec2 min{0.0f}, max{0.0f};  // x, z
  };
  // `room`: how far beyond a lane's edge a vehicle turning round may reach (a corner over the kerb, and
  // a margin). Where a hazard lies within that, the place is cramped.
  void setHazards(std::vector<Hazard> hazards, float room);
  // Seen from above, from p to the nearest hazard (0 inside one); +inf when none is within kHazardReach
  // (near the roads: the grid `nearest` looks in is where hazards are filed).
  float hazardDistance(const glm::vec3& p) const;
  static constexpr float kHazardReach = 8.0f;
  // Whether a turn round at p (on or by a lane) could reach a hazard.
  bool cramped(const glm::vec3& p) const;

 private:
  int addNode(const glm::vec3& p, float width);
  void link(int a, int b);
  // Files every edge under the grid cells its bounds cover, so `nearest` looks at a few cells, not the town.
  void index();
  glm::ivec2 cellOf(const glm::vec3& p) const;
  std::vector<glm::vec3> route(const Start* starts, std::size_t count, const Spot& to, float* cost) const;

  struct GridEdge {
    int from, to;
    bool wrongWay;
  };
  std::vector<Node> nodes_;
  glm::vec2 gridMin_{0.0f};
  glm::ivec2 gridSize_{0};
  std::vector<std::vector<GridEdge>> cells_;  // row-major, gridSize_.x wide
  std::set<std::pair<int, int>> blocked_;
  float uTurnCost_ = kUTurnCost;
  std::vector<Hazard> hazards_;
  std::vector<std::vector<int>> hazardCells_;  // per grid cell, the hazards within kHazardReach of it
  float hazardRoom_ = 0.0f;
  std::vector<char> nodeCramped_;  // each node's `cramped`, empty without hazards
  float crampedUTurnCost() const { return std::max(uTurnCost_, kCrampedUTurnCost); }
  // What route searches: every lane step and wrong-way step, built with the graph, not at every plan.
  struct SearchEdge {
    int from, to;
    float length;         // m
    float factor;         // cost per metre
    glm::vec2 direction;  // unit, seen from above
    bool still;           // no length seen from above: no direction to turn from
    bool closed = false;
  };
  std::vector<SearchEdge> edges_;
  std::vector<int> outStart_;  // the edges leaving node n are outStart_[n] up to outStart_[n + 1]
  // The cost of turning from edge e onto the k-th edge leaving its end is turns_[turnStart_[e] + k].
  struct Turn {
    float cost;    // -1: a U-turn, whose cost is the vehicle's
    float cosine;  // of the angle turned
  };
  std::vector<int> turnStart_;
  std::vector<Turn> turns_;
  // The search's own lists, kept between plans so that planning allocates nothing once warmed up.
  struct WayIn {
    int prev;      // the edge this one was reached from in the last search, or -1
    float length;  // of this edge
  };
  mutable std::vector<float> dist_;
  mutable std::vector<WayIn> wayIn_;
  mutable std::vector<std::uint64_t> open_;
};

}  // namespace autopilot
