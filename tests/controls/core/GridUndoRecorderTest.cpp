/*
 * Checks how a grid and its undo recorder work together, using a recorder that logs the calls it
 * receives as strings. Binding the recorder to a grid hands over the current selection and column
 * widths, and later grid operations show up in the log unless recording is stopped.
 */
#include "GridUndoRecorder.h"
#include "GridTestSupport.h"
#include "XStringGridCore.h"

#include <gtest/gtest.h>

TEST(GridUndoRecorder, BudgetOfZeroStopsRecording) {
    TRecordingRecorder Recorder;
    EXPECT_EQ(Recorder.MaxMemSizeInMB(), 2048u);
    EXPECT_FALSE(Recorder.StopRecord());
    // A zero budget also pins the selection stop: clearing it has no effect until the budget is
    // positive again.
    Recorder.SetMaxMemSizeInMB(0);
    EXPECT_TRUE(Recorder.StopRecord());
    Recorder.SetStopSelect(false);
    EXPECT_TRUE(Recorder.StopSelect());
    Recorder.SetMaxMemSizeInMB(16);
    EXPECT_FALSE(Recorder.StopRecord());
    Recorder.SetStopSelect(false);
    EXPECT_FALSE(Recorder.StopSelect());
    EXPECT_EQ(Recorder.Calls,
              (std::vector<std::string>{"ApplyMaxMemSize(0)", "ApplyMaxMemSize(16)"}));

    TXStringGridCore Grid;
    Grid.SetSGUndoRedo(&Recorder);
    // While recording is stopped, neither a cell change nor an inserted row reaches the recorder.
    Recorder.SetStopRecord(true);
    Recorder.Calls.clear();
    Grid.SetCell(1, 1, QStringLiteral("x"));
    Grid.InsertRow(1);
    EXPECT_TRUE(Recorder.Calls.empty());
}

TEST(GridUndoRecorder, BindingTakesSelectionAndWidths) {
    TXStringGridCore Grid;
    Grid.SetColWidths(2, 100);
    Grid.SetSelection(MakeGridRect(2, 1, 3, 2));
    TRecordingRecorder Recorder;
    EXPECT_TRUE(Recorder.LastColWidths().empty());
    std::vector<std::int32_t> Widths{1};
    Recorder.SaveColWidthsTo(Widths);
    EXPECT_EQ(Widths, (std::vector<std::int32_t>{1})) << "no grid, nothing saved";
    Grid.SetSGUndoRedo(&Recorder);
    EXPECT_EQ(Recorder.XStringGrid(), &Grid);
    EXPECT_EQ(Recorder.ClearCalls, 1);
    EXPECT_TRUE(GridRectEquals(Recorder.OldSelGridRect(), MakeGridRect(2, 1, 3, 2)));
    // The recorder takes the widths at binding time: four default columns of 64 and the one set to
    // 100.
    EXPECT_EQ(Recorder.LastColWidths(), (std::vector<std::int32_t>{64, 64, 100, 64, 64}));
    EXPECT_EQ(Recorder.UndoCount(), 0);
    EXPECT_EQ(Recorder.RedoCount(), 0);
}

TEST(GridUndoRecorder, InsertRowMakesOneCall) {
    TXStringGridCore Grid;
    Grid.SetNumberingForCol(0);
    Grid.SetCells(2, 2, QStringLiteral("a"));
    TRecordingRecorder Recorder;
    Grid.SetSGUndoRedo(&Recorder);
    // Inserting also renumbers column 0, but those cell changes must not be logged as separate
    // steps.
    Grid.InsertRow(2);
    EXPECT_EQ(Recorder.Calls, (std::vector<std::string>{"InsertRow(2)"}));
    EXPECT_FALSE(Recorder.StopRecord()) << "recording resumes";
}

TEST(GridUndoRecorder, RecordBracketClosesWhenTheWorkFails) {
    TXStringGridCore Grid;
    TRecordingRecorder Recorder;
    Grid.SetSGUndoRedo(&Recorder);
    // The handler throws in the middle of the deletion. EndRecord must still arrive, or the
    // recorder would be left inside an open record.
    Grid.OnEndUpdate = [] { throw std::runtime_error("handler failed"); };
    EXPECT_THROW(Grid.DeleteAllRows(false, false), std::runtime_error);
    ASSERT_FALSE(Recorder.Calls.empty());
    EXPECT_EQ(Recorder.Calls.front(), "BeginRecord(T)");
    EXPECT_EQ(Recorder.Calls.back(), "EndRecord(T)");
}
