#pragma once

// Splines for roads, routes and traffic lanes: a spline component answering projection and
// evaluation in world space, its curve geometry, and a ribbon mesh generator along it.
#include "platform/splines/mesh_data.h"
#include "platform/splines/spline.h"
#include "platform/splines/spline_curve.h"
#include "platform/splines/spline_mesh.h"
#include "platform/splines/spline_types.h"
