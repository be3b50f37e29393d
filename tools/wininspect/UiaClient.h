#pragma once
// The UI Automation client interfaces the inspector calls, which this
// toolchain's headers lack: the automation object, its elements, a tree
// walker, and the handlers of the events it hears (automation events, the
// focus's changes, properties' changes and changes of the tree).
//
// Written from the platform's documentation. Only the methods the inspector
// calls carry their parameters; the others are declared for their place in
// the interface's table alone (a call to one of them would be wrong, and
// none is made). Every declaration's id and the place of every method in it
// are checked against an independent declaration of the same interface by a
// test (tests/declarations).

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

namespace wininspect::uia {

enum TreeScope {
  TreeScope_Element = 0x1,
  TreeScope_Children = 0x2,
  TreeScope_Descendants = 0x4,
  TreeScope_Subtree = 0x7,
};

// Interfaces are destroyed through Release, never through a pointer to one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

struct IUIAutomationCacheRequest;
// A condition is only handed from one call to another here.
struct IUIAutomationCondition : IUnknown {};

struct IUIAutomationElement : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE SetFocus() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeId(SAFEARRAY** runtimeId) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirst() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAll() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindFirstBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE FindAllBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE BuildUpdatedCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValue() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurrentPropertyValueEx(int propertyId, BOOL ignoreDefaultValue,
                                                              VARIANT* value) = 0;
};

struct IUIAutomationTreeWalker : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetParentElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFirstChildElement(IUIAutomationElement* element,
                                                         IUIAutomationElement** first) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLastChildElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetNextSiblingElement(IUIAutomationElement* element,
                                                          IUIAutomationElement** next) = 0;
};

struct IUIAutomationEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandleAutomationEvent(IUIAutomationElement* sender, int eventId) = 0;
};

struct IUIAutomationFocusChangedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) = 0;
};

// The new value comes by value, and stays the caller's.
struct IUIAutomationPropertyChangedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandlePropertyChangedEvent(IUIAutomationElement* sender, int propertyId,
                                                               VARIANT newValue) = 0;
};

// The change is a StructureChangeType, an enumeration the inspector only
// passes on as its number (0 a child added, 1 one removed, 2 the children
// invalidated, 3 added in bulk, 4 removed in bulk, 5 reordered). The runtime
// id is the child's that was added or removed, and stays the caller's.
struct IUIAutomationStructureChangedEventHandler : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE HandleStructureChangedEvent(IUIAutomationElement* sender, int changeType,
                                                                SAFEARRAY* runtimeId) = 0;
};

struct IUIAutomation : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CompareElements() = 0;
  virtual HRESULT STDMETHODCALLTYPE CompareRuntimeIds() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandle(void* window, IUIAutomationElement** element) = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPoint() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElement() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRootElementBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromHandleBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE ElementFromPointBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE GetFocusedElementBuildCache() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTreeWalker(IUIAutomationCondition* condition,
                                                     IUIAutomationTreeWalker** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewWalker() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewWalker(IUIAutomationTreeWalker** walker) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_RawViewCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ControlViewCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ContentViewCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateCacheRequest() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateTrueCondition(IUIAutomationCondition** condition) = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateFalseCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreatePropertyConditionEx() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromArray() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateAndConditionFromNativeArray() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromArray() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateOrConditionFromNativeArray() = 0;
  virtual HRESULT STDMETHODCALLTYPE CreateNotCondition() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddAutomationEventHandler(int eventId, IUIAutomationElement* element,
                                                              TreeScope scope, IUIAutomationCacheRequest* cacheRequest,
                                                              IUIAutomationEventHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveAutomationEventHandler() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandlerNativeArray(
      IUIAutomationElement* element, TreeScope scope, IUIAutomationCacheRequest* cacheRequest,
      IUIAutomationPropertyChangedEventHandler* handler, int* propertyArray, int propertyCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE AddPropertyChangedEventHandler() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemovePropertyChangedEventHandler() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddStructureChangedEventHandler(
      IUIAutomationElement* element, TreeScope scope, IUIAutomationCacheRequest* cacheRequest,
      IUIAutomationStructureChangedEventHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveStructureChangedEventHandler() = 0;
  virtual HRESULT STDMETHODCALLTYPE AddFocusChangedEventHandler(IUIAutomationCacheRequest* cacheRequest,
                                                                IUIAutomationFocusChangedEventHandler* handler) = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveFocusChangedEventHandler() = 0;
  virtual HRESULT STDMETHODCALLTYPE RemoveAllEventHandlers() = 0;
};

#pragma GCC diagnostic pop

// The class of the automation object (CUIAutomation).
inline constexpr CLSID kAutomationClass = {
    0xff48dba4, 0x60ef, 0x4201, {0xaa, 0x87, 0x54, 0x10, 0x3e, 0xef, 0x59, 0x4e}};

}  // namespace wininspect::uia

__CRT_UUID_DECL(wininspect::uia::IUIAutomationElement, 0xd22108aa, 0x8ac5, 0x49a5, 0x83, 0x7b, 0x37, 0xbb, 0xb3, 0xd7,
                0x59, 0x1e)
__CRT_UUID_DECL(wininspect::uia::IUIAutomationTreeWalker, 0x4042c624, 0x389c, 0x4afc, 0xa6, 0x30, 0x9d, 0xf8, 0x54,
                0xa5, 0x41, 0xfc)
__CRT_UUID_DECL(wininspect::uia::IUIAutomationEventHandler, 0x146c3c17, 0xf12e, 0x4e22, 0x8c, 0x27, 0xf8, 0x94, 0xb9,
                0xb7, 0x9c, 0x69)
__CRT_UUID_DECL(wininspect::uia::IUIAutomationFocusChangedEventHandler, 0xc270f6b5, 0x5c69, 0x4290, 0x97, 0x45, 0x7a,
                0x7f, 0x97, 0x16, 0x94, 0x68)
__CRT_UUID_DECL(wininspect::uia::IUIAutomationPropertyChangedEventHandler, 0x40cd37d4, 0xc756, 0x4b0c, 0x8c, 0x6f, 0xbd,
                0xdf, 0xee, 0xb1, 0x3b, 0x50)
__CRT_UUID_DECL(wininspect::uia::IUIAutomationStructureChangedEventHandler, 0xe81d1b4e, 0x11c5, 0x42f8, 0x97, 0x54,
                0xe7, 0x03, 0x6c, 0x79, 0xf0, 0x54)
__CRT_UUID_DECL(wininspect::uia::IUIAutomation, 0x30cbe57d, 0xd9d0, 0x452a, 0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25,
                0xee)
