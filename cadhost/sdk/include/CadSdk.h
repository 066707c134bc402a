// The stand-in host's SDK: the calls a plug-in makes into the CAD host, under
// the host's names, and the types they pass. A plug-in includes this header
// and links the SDK library; the host program and its tests use the same
// library, so there is one copy of the host's state in a process.
//
// Texts are UTF-16 (char16_t). Functions return a result code (RTNORM on
// success). Result-buffer lists are chains of ResultBuffer; a list made by
// acutBuildList or acutNewRb is freed by the caller with acutRelRb.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Result codes.
enum SdkResult : int {
    RTNORM = 5100,
    RTNONE = 5000,
    RTERROR = -5001,
    RTKWORD = -5005,
};

// Value types of a result buffer. RTUNKNOWN marks a LISP value that has no
// result-buffer form (functions, files, ActiveX objects, other symbols).
enum SdkValueType : short {
    RTREAL = 5001,
    RTPOINT = 5002,
    RTSHORT = 5003,
    RTSTR = 5005,
    RTENAME = 5006,
    RTPICKS = 5007,
    RT3DPOINT = 5009,
    RTLONG = 5010,
    RTLB = 5016,
    RTLE = 5017,
    RTDOTE = 5018,
    RTNIL = 5019,
    RTDXF0 = 5020,
    RTT = 5021,
    RTUNKNOWN = 5099,
};

// An entity or selection-set name: [0] identifies it, [1] is 0.
typedef std::int64_t SdkName[2];
typedef double SdkPoint[3];

union ResultValue {
    double real;
    SdkPoint point;
    std::int16_t shortInt;
    std::int32_t longInt;
    char16_t* text; // owned by the buffer, freed by acutRelRb
    SdkName name;
};

// One element of a result-buffer list. In entity lists the type is the DXF
// group code; the value's member follows from it (see the SDK's notes).
struct ResultBuffer {
    ResultBuffer* next;
    short type;
    ResultValue value;
};

// Host messages to a plug-in's entry point, in the order of the application
// class's handlers.
enum SdkAppMessage : int {
    kInitAppMsg = 0,
    kUnloadAppMsg,
    kLoadDwgMsg,
    kUnloadDwgMsg,
    kInvkSubrMsg,
    kCfgMsg,
    kEndMsg,
    kQuitMsg,
    kSaveMsg,
    kDependencyMsg,
    kNoDependencyMsg,
    kOleUnloadMsg,
    kPreQuitMsg,
    kInitDialogMsg,
    kEndDialogMsg,
    kNullMsg,
};

enum SdkAppResult : int { kRetOK = 0, kRetError = 3 };

// The entry point every plug-in exports under its family's name. The packet
// of kInitAppMsg and kUnloadAppMsg is the application's id (an opaque
// pointer the host gives), that of the drawing messages the drawing.
typedef int (*SdkEntryPoint)(int message, void* packet);

// Application framework.
int acrxDynamicLinkerUnlockApplication(void* appId);
int acrxRegisterAppMDIAware(void* appId);
// Version word of the host's SDK (the GstarCAD family's builds forward theirs here).
unsigned gcrxGetApiVersion();

// LISP functions of the plug-in.
int acedDefun(const char16_t* name, short code);
int acedUndef(const char16_t* name, short code);
int acedGetFunCode();
ResultBuffer* acedGetArgs();
int acedRetT();
int acedRetNil();
int acedRetInt(int value);
int acedRetReal(double value);
int acedRetStr(const char16_t* text);
int acedRetName(const SdkName name, int type);
int acedRetList(const ResultBuffer* list);

// Result-buffer lists.
ResultBuffer* acutNewRb(int type);
int acutRelRb(ResultBuffer* list);
// Pairs of type and value, ended by 0: RTREAL a double, RTSHORT an int,
// RTLONG an int32, RTSTR a const char16_t*, RTENAME and RTPICKS an SdkName,
// RTPOINT and RT3DPOINT an SdkPoint, RTLB, RTLE, RTDOTE, RTNIL and RTT
// nothing; a DXF group code (RTDXF0 for group 0) the value its code takes.
ResultBuffer* acutBuildList(int type, ...);

// Entities of the current drawing; lists use group codes as types.
ResultBuffer* acdbEntGet(const SdkName entity);
// With the extended data of the applications named by a list of RTSTR.
ResultBuffer* acdbEntGetX(const SdkName entity, const ResultBuffer* applications);
// RTKWORD after the ENDBLK of a block definition (acedGetInput then gives the
// block's name); a null list cancels a definition under way.
int acdbEntMake(const ResultBuffer* list);
int acdbEntMod(const ResultBuffer* list);
int acdbEntDel(const SdkName entity);
int acdbEntLast(SdkName result);
// The first entity for a null name.
int acdbEntNext(const SdkName entity, SdkName result);
int acdbHandEnt(const char16_t* handle, SdkName result);
ResultBuffer* acdbTblSearch(const char16_t* table, const char16_t* name, int setNext);

// Selection sets: acedSSGet takes mode "X" with an optional filter list.
int acedSSGet(const char16_t* mode, const void* point1, const void* point2,
              const ResultBuffer* filter, SdkName result);
int acedSSLength(const SdkName set, std::int32_t* length);
int acedSSName(const SdkName set, std::int32_t index, SdkName entity);
// No entity: a new empty set; no set: a new set of the entity.
int acedSSAdd(const SdkName entity, const SdkName set, SdkName result);
int acedSSDel(const SdkName entity, const SdkName set);
// The set is emptied for LISP too and its name no longer valid.
int acedSSFree(const SdkName set);

// System variables, commands and input. acedCommandS takes type-value pairs
// as acutBuildList (RTSTR, RTSHORT, RTLONG, RTREAL, RTPOINT, RT3DPOINT,
// RTENAME), ended by 0 or RTNONE.
int acedGetVar(const char16_t* name, ResultBuffer* result);
int acedSetVar(const char16_t* name, const ResultBuffer* value);
int acedCommandS(int type, ...);
int acedGetInput(char16_t* result);
// 1 when the user asked to break.
int acedUsrBrk();
// Runs the text as typed input at the command line once the LISP call being
// served has returned (at once when none is); RTNORM.
int acedPostCommand(const char16_t* text);

// Geometry.
double acutDistance(const SdkPoint from, const SdkPoint to);
double acutAngle(const SdkPoint from, const SdkPoint to);
void acutPolar(const SdkPoint from, double angle, double distance, SdkPoint result);
// From and to: an RTSHORT coordinate system code, an RTENAME or an RT3DPOINT.
int acedTrans(const SdkPoint point, const ResultBuffer* from, const ResultBuffer* to,
              int displacement, SdkPoint result);
int acedTextBox(const ResultBuffer* entity, SdkPoint lowerLeft, SdkPoint upperRight);
// The text goes to result when it fits resultSize units with its end.
int acdbRToS(double value, int mode, int precision, char16_t* result, std::size_t resultSize);

// The full path of a file on the support path, when it fits resultSize units.
int acedFindFile(const char16_t* name, char16_t* result, std::size_t resultSize);

// The status-bar progress meter.
int acedSetStatusBarProgressMeter(const char16_t* label, int low, int high);
int acedSetStatusBarProgressMeterPos(int position);
void acedRestoreStatusBar();

} // extern "C"

#include <memory>

// Frees a result-buffer list when it goes out of scope.
struct ResultListDeleter {
    void operator()(ResultBuffer* list) const { acutRelRb(list); }
};
using ResultList = std::unique_ptr<ResultBuffer, ResultListDeleter>;
