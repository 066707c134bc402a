#pragma once

// The progress of a long engine operation, shown by whoever runs it: started
// with the count of steps, advanced one step at a time and finished.
class TEngineProgress {
public:
    virtual ~TEngineProgress() = default;
    virtual void Start(int Count) = 0;
    virtual void Step() = 0;
    virtual void Finish() = 0;
};
