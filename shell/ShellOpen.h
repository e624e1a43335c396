#pragma once
// Opening files in other programs: written by its own change.
