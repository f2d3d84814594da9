#pragma once
// The static analysis: everything Method4 computes once per solve, after SolverSetup
// succeeded and before the initial feasibility check and the search. It simplifies the
// level (dead ends walled up, forced pushes made) and fills the per-square tables and
// containers of the solver state that the searches and deadlock tests consult.
//
// Every stage works on Solver() and relies on the stages before it; StaticAnalysis runs
// them in order. The stages are declared one by one so that the searches and tests can
// run a single stage on a state they prepared. None of them fails; the analysis writes
// progress lines (current language) but never pumps messages or checks for cancel.

namespace hm {

// Runs the stages below in order, between the lines "Static analysis begin." and
// "Static analysis end.".
void StaticAnalysis();

// Walls up dead-end squares (no goal, no box, not the required final man square)
// pass after pass until nothing changes. A man in a dead end steps out; a man in a dead
// end with a box in front and room behind it pushes the box (each push appended to
// prePushes as 4 * square pushed onto + direction, the first push first). Writes wallMap,
// startBoxMap, manSquare, obstacleMap, prePushes.
void FillDeadEnds();

// BoxForbidden = 0 exactly on the squares from which a single box (walls only)
// can be pushed onto some goal and which some start box can reach; 1 elsewhere (walls
// included).
void MarkForbidden();

// ManLinks of every interior square: [i][j] = 1 when, with a box on the square
// and walls only elsewhere, the man on the neighbour i can walk to the neighbour j.
// Border squares keep all 0. Uses obstacleMap and reachMap as scratch.
void ComputeManLinks();

// StartManReach (the man's start region, boxes block), the goal-room gate
// (gateSquare, gateDir; 0 = none): the lowest square of a one-wide corridor whose far
// side holds every goal and no start box; distToGate and distFromGate (DIST_INFINITE
// without a gate). Uses obstacleMap and reachMap as scratch.
void FindGate();

// PushSlide and pullSlide (tunnel squares where the macro moves a box on);
// none on the gate square.
void ComputeSlides();

// Both volume-set families, each under its own clock of maxVolumeTime seconds;
// a family that runs out of time stays empty and a progress line says so.
void BuildVolumeSets();

// One family: forward (from the goals) or backward (from the start boxes). Releases
// the family first; false when it ran out of time (the family is then empty).
bool BuildVolumeSetFamily(bool forward);

// GoalClasses and boxClasses (layers of targets, class 0 opened first) with
// classIndex; wallMap is the same afterwards.
void BuildClasses();

// GoalClassWeight and boxClassWeight: per non-wall square one weight per class,
// (e - d + 1)^2 for push distance d (e the largest finite distance to that class), 0
// when out of reach. Needs BuildClasses; wallMap is the same afterwards.
void BuildClassWeights();

}  // namespace hm
