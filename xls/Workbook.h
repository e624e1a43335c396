#pragma once
// The workbook engine's public interface is written by its own change.
