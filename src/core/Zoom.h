#pragma once

// Zoom steps of a pane, as in text editors: the sizes between 6 and 72 points that a step up or
// down goes through.
constexpr int MinZoomPoints = 6;
constexpr int MaxZoomPoints = 72;

// The point size `steps` zoom steps away from `points` (negative: smaller), held to
// MinZoomPoints and MaxZoomPoints.
int ZoomedPoints(int points, int steps);
