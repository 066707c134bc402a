#pragma once

// The unit of a page setup's frame values: the unit system (0 metric, 1
// imperial) applied to the page.
enum TPageUM : int { puMM = 0, puInch = 1 };
