#pragma once
// The interfaces the check covers, and the methods of each as far as the
// project declares them, in the order the project declares them (every
// method after IUnknown's). Both tables are made from this one list (see
// DeclarationTable.h): each side's compiler places the methods by its own
// declaration.
//
// INTERFACE(name) starts an interface; METHOD(name, method) is one of its
// methods; END(name) ends it.

#define CHECKED_INTERFACES(INTERFACE, METHOD, END)                               \
  INTERFACE(IRawElementProviderSimple)                                           \
  METHOD(IRawElementProviderSimple, get_ProviderOptions)                         \
  METHOD(IRawElementProviderSimple, GetPatternProvider)                          \
  METHOD(IRawElementProviderSimple, GetPropertyValue)                            \
  METHOD(IRawElementProviderSimple, get_HostRawElementProvider)                  \
  END(IRawElementProviderSimple)                                                 \
  INTERFACE(IRawElementProviderFragment)                                         \
  METHOD(IRawElementProviderFragment, Navigate)                                  \
  METHOD(IRawElementProviderFragment, GetRuntimeId)                              \
  METHOD(IRawElementProviderFragment, get_BoundingRectangle)                     \
  METHOD(IRawElementProviderFragment, GetEmbeddedFragmentRoots)                  \
  METHOD(IRawElementProviderFragment, SetFocus)                                  \
  METHOD(IRawElementProviderFragment, get_FragmentRoot)                          \
  END(IRawElementProviderFragment)                                               \
  INTERFACE(IRawElementProviderFragmentRoot)                                     \
  METHOD(IRawElementProviderFragmentRoot, ElementProviderFromPoint)              \
  METHOD(IRawElementProviderFragmentRoot, GetFocus)                              \
  END(IRawElementProviderFragmentRoot)                                           \
  INTERFACE(IInvokeProvider)                                                     \
  METHOD(IInvokeProvider, Invoke)                                                \
  END(IInvokeProvider)                                                           \
  INTERFACE(ISelectionProvider)                                                  \
  METHOD(ISelectionProvider, GetSelection)                                       \
  METHOD(ISelectionProvider, get_CanSelectMultiple)                              \
  METHOD(ISelectionProvider, get_IsSelectionRequired)                            \
  END(ISelectionProvider)                                                        \
  INTERFACE(ISelectionItemProvider)                                              \
  METHOD(ISelectionItemProvider, Select)                                         \
  METHOD(ISelectionItemProvider, AddToSelection)                                 \
  METHOD(ISelectionItemProvider, RemoveFromSelection)                            \
  METHOD(ISelectionItemProvider, get_IsSelected)                                 \
  METHOD(ISelectionItemProvider, get_SelectionContainer)                         \
  END(ISelectionItemProvider)                                                    \
  INTERFACE(IScrollProvider)                                                     \
  METHOD(IScrollProvider, Scroll)                                                \
  METHOD(IScrollProvider, SetScrollPercent)                                      \
  METHOD(IScrollProvider, get_HorizontalScrollPercent)                           \
  METHOD(IScrollProvider, get_VerticalScrollPercent)                             \
  METHOD(IScrollProvider, get_HorizontalViewSize)                                \
  METHOD(IScrollProvider, get_VerticalViewSize)                                  \
  METHOD(IScrollProvider, get_HorizontallyScrollable)                            \
  METHOD(IScrollProvider, get_VerticallyScrollable)                              \
  END(IScrollProvider)                                                           \
  INTERFACE(IScrollItemProvider)                                                 \
  METHOD(IScrollItemProvider, ScrollIntoView)                                    \
  END(IScrollItemProvider)                                                       \
  INTERFACE(IExpandCollapseProvider)                                             \
  METHOD(IExpandCollapseProvider, Expand)                                        \
  METHOD(IExpandCollapseProvider, Collapse)                                      \
  METHOD(IExpandCollapseProvider, get_ExpandCollapseState)                       \
  END(IExpandCollapseProvider)                                                   \
  INTERFACE(IUIAutomationElement)                                                \
  METHOD(IUIAutomationElement, SetFocus)                                         \
  METHOD(IUIAutomationElement, GetRuntimeId)                                     \
  METHOD(IUIAutomationElement, FindFirst)                                        \
  METHOD(IUIAutomationElement, FindAll)                                          \
  METHOD(IUIAutomationElement, FindFirstBuildCache)                              \
  METHOD(IUIAutomationElement, FindAllBuildCache)                                \
  METHOD(IUIAutomationElement, BuildUpdatedCache)                                \
  METHOD(IUIAutomationElement, GetCurrentPropertyValue)                          \
  METHOD(IUIAutomationElement, GetCurrentPropertyValueEx)                        \
  END(IUIAutomationElement)                                                      \
  INTERFACE(IUIAutomationTreeWalker)                                             \
  METHOD(IUIAutomationTreeWalker, GetParentElement)                              \
  METHOD(IUIAutomationTreeWalker, GetFirstChildElement)                          \
  METHOD(IUIAutomationTreeWalker, GetLastChildElement)                           \
  METHOD(IUIAutomationTreeWalker, GetNextSiblingElement)                         \
  END(IUIAutomationTreeWalker)                                                   \
  INTERFACE(IUIAutomationEventHandler)                                           \
  METHOD(IUIAutomationEventHandler, HandleAutomationEvent)                       \
  END(IUIAutomationEventHandler)                                                 \
  INTERFACE(IUIAutomationFocusChangedEventHandler)                               \
  METHOD(IUIAutomationFocusChangedEventHandler, HandleFocusChangedEvent)         \
  END(IUIAutomationFocusChangedEventHandler)                                     \
  INTERFACE(IUIAutomationPropertyChangedEventHandler)                            \
  METHOD(IUIAutomationPropertyChangedEventHandler, HandlePropertyChangedEvent)   \
  END(IUIAutomationPropertyChangedEventHandler)                                  \
  INTERFACE(IUIAutomationStructureChangedEventHandler)                           \
  METHOD(IUIAutomationStructureChangedEventHandler, HandleStructureChangedEvent) \
  END(IUIAutomationStructureChangedEventHandler)                                 \
  INTERFACE(IUIAutomation)                                                       \
  METHOD(IUIAutomation, CompareElements)                                         \
  METHOD(IUIAutomation, CompareRuntimeIds)                                       \
  METHOD(IUIAutomation, GetRootElement)                                          \
  METHOD(IUIAutomation, ElementFromHandle)                                       \
  METHOD(IUIAutomation, ElementFromPoint)                                        \
  METHOD(IUIAutomation, GetFocusedElement)                                       \
  METHOD(IUIAutomation, GetRootElementBuildCache)                                \
  METHOD(IUIAutomation, ElementFromHandleBuildCache)                             \
  METHOD(IUIAutomation, ElementFromPointBuildCache)                              \
  METHOD(IUIAutomation, GetFocusedElementBuildCache)                             \
  METHOD(IUIAutomation, CreateTreeWalker)                                        \
  METHOD(IUIAutomation, get_ControlViewWalker)                                   \
  METHOD(IUIAutomation, get_ContentViewWalker)                                   \
  METHOD(IUIAutomation, get_RawViewWalker)                                       \
  METHOD(IUIAutomation, get_RawViewCondition)                                    \
  METHOD(IUIAutomation, get_ControlViewCondition)                                \
  METHOD(IUIAutomation, get_ContentViewCondition)                                \
  METHOD(IUIAutomation, CreateCacheRequest)                                      \
  METHOD(IUIAutomation, CreateTrueCondition)                                     \
  METHOD(IUIAutomation, CreateFalseCondition)                                    \
  METHOD(IUIAutomation, CreatePropertyCondition)                                 \
  METHOD(IUIAutomation, CreatePropertyConditionEx)                               \
  METHOD(IUIAutomation, CreateAndCondition)                                      \
  METHOD(IUIAutomation, CreateAndConditionFromArray)                             \
  METHOD(IUIAutomation, CreateAndConditionFromNativeArray)                       \
  METHOD(IUIAutomation, CreateOrCondition)                                       \
  METHOD(IUIAutomation, CreateOrConditionFromArray)                              \
  METHOD(IUIAutomation, CreateOrConditionFromNativeArray)                        \
  METHOD(IUIAutomation, CreateNotCondition)                                      \
  METHOD(IUIAutomation, AddAutomationEventHandler)                               \
  METHOD(IUIAutomation, RemoveAutomationEventHandler)                            \
  METHOD(IUIAutomation, AddPropertyChangedEventHandlerNativeArray)               \
  METHOD(IUIAutomation, AddPropertyChangedEventHandler)                          \
  METHOD(IUIAutomation, RemovePropertyChangedEventHandler)                       \
  METHOD(IUIAutomation, AddStructureChangedEventHandler)                         \
  METHOD(IUIAutomation, RemoveStructureChangedEventHandler)                      \
  METHOD(IUIAutomation, AddFocusChangedEventHandler)                             \
  METHOD(IUIAutomation, RemoveFocusChangedEventHandler)                          \
  METHOD(IUIAutomation, RemoveAllEventHandlers)                                  \
  END(IUIAutomation)
