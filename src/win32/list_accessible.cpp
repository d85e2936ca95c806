/*
 * Answers a screen reader's request for the accessible object of a list window, taking the lines'
 * texts from a ListLinesSource. ListAccessibility::answer creates one ListAccessible on the first
 * request, keeps it for later ones and turns it into a message result. That object combines three
 * sources: the line source for texts, count and current line, the list window for rectangles and
 * hit tests, and the system's standard object for what concerns the list as a whole. A client may
 * hold the object longer than the list exists, so detach cuts it off from source and standard
 * object, and later queries report that it is not connected.
 */
#include "win32/list_accessible.h"

#include <oleacc.h>

#include "win32/late_bound.h"

namespace torvena::win32 {

namespace {

// COM's and accessibility's functions, bound when a screen reader first asks.
struct AccessibilityFunctions {
    // Each pointer is null when its DLL or function is missing, so complete() has to hold before
    // the pointers are called.
    decltype(::CoInitializeEx)* initialise = lateBound<decltype(::CoInitializeEx)>(LateDll::Ole32, "CoInitializeEx");
    decltype(::CreateStdAccessibleObject)* standardObject =
        lateBound<decltype(::CreateStdAccessibleObject)>(LateDll::OleAcc, "CreateStdAccessibleObject");
    decltype(::LresultFromObject)* resultFromObject =
        lateBound<decltype(::LresultFromObject)>(LateDll::OleAcc, "LresultFromObject");
    decltype(::SysAllocStringLen)* allocString =
        lateBound<decltype(::SysAllocStringLen)>(LateDll::OleAut32, "SysAllocStringLen");
    decltype(::VariantInit)* variantInit = lateBound<decltype(::VariantInit)>(LateDll::OleAut32, "VariantInit");
    bool complete() const { return initialise && standardObject && resultFromObject && allocString && variantInit; }
};

const AccessibilityFunctions& com()
{
    // Looked up once, at the first call; a function missing then stays missing until the program
    // ends.
    static const AccessibilityFunctions functions;
    return functions;
}

// COM on the window's thread, so that the object can be handed to another process; once, for as
// long as the thread runs.
void ensureCom()
{
    // The static makes this run once in the process, on the thread that gets here first, so the
    // first request has to be answered on the list's own thread.
    static const HRESULT initialised = com().initialise(nullptr, COINIT_APARTMENTTHREADED);
    (void)initialised;
}

// A variant of another type than VT_I4 counts as the list itself, not as a bad child. CHILDID_SELF
// is 0, so the lines' ids start at 1: id 1 is row 0.
bool isChild(const VARIANT& child) { return child.vt == VT_I4 && child.lVal != CHILDID_SELF; }

} // namespace

// The lines have no objects of their own: a client names one by child id, row + 1. Methods that
// reach the source or the standard object check live() first, since either pointer may be null.
class ListAccessible final : public IAccessible {
public:
    ListAccessible(HWND list, const ListLinesSource* source) : list_(list), source_(source)
    {
        // If the system gives no standard object, standard_ stays null and live() is false from
        // the start.
        com().standardObject(list, OBJID_CLIENT, AccessibleIid, reinterpret_cast<void**>(&standard_));
    }

    // Runs when the list lets go of the object and again from the last Release; the null checks
    // make the second run do nothing.
    void detach()
    {
        source_ = nullptr;
        if (standard_) {
            standard_->Release();
            standard_ = nullptr;
        }
    }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == AccessibleIid) {
            *out = static_cast<IAccessible*>(this);
            // The pointer handed out carries a reference of its own, which the client releases.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ULONG(::InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the object may be gone by the time it is returned.
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) {
            detach();
            delete this;
        }
        return ULONG(left);
    }

    // IDispatch: not offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        // A count of 0 says there is no type information, in line with the E_NOTIMPL of the
        // methods below.
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (!count)
            return E_POINTER;
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        *count = source_->accessibleLineCount();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        // The lines are simple elements of the list, not objects of their own.
        return line(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (!name)
            return E_POINTER;
        *name = nullptr;
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        std::wstring text;
        // The source's own name for the list is given here, not the standard object's.
        if (!isChild(child)) {
            text = source_->accessibleListName();
        } else {
            const int row = line(child);
            if (row < 0)
                return E_INVALIDARG;
            text = source_->accessibleLine(row);
        }
        *name = com().allocString(text.data(), UINT(text.size()));
        // An empty text still yields an allocated empty string, so null here means only that
        // memory ran out.
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        if (!isChild(child)) {
            // The list's value is its current line, as the system's own lists give it.
            const int row = source_->accessibleCurrent();
            if (row < 0)
                return S_FALSE;
            const std::wstring text = source_->accessibleLine(row);
            *value = com().allocString(text.data(), UINT(text.size()));
            return *value ? S_OK : E_OUTOFMEMORY;
        }
        // A line has its text as its name and no separate value: S_FALSE with a null string. An id
        // out of range is an error instead.
        return line(child) >= 0 ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return forSelf(child, text, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        // Emptied before the checks, so that the caller finds VT_EMPTY in it when one of them
        // fails.
        com().variantInit(role);
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        if (isChild(child) && line(child) < 0)
            return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = isChild(child) ? ROLE_SYSTEM_LISTITEM : ROLE_SYSTEM_LIST;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (!state)
            return E_POINTER;
        com().variantInit(state);
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        if (!isChild(child))
            return standard_->get_accState(child, state);
        const int row = line(child);
        if (row < 0)
            return E_INVALIDARG;
        long flags = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
        // The current line is reported as the selected one; it is focused as well only while the
        // list window has the keyboard focus.
        if (row == source_->accessibleCurrent()) {
            flags |= STATE_SYSTEM_SELECTED;
            if (::GetFocus() == list_)
                flags |= STATE_SYSTEM_FOCUSED;
        }
        RECT r;
        // A line scrolled out of view still exists for the client, but is marked as not to be
        // seen.
        if (!itemRect(row, r))
            flags |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
        state->vt = VT_I4;
        state->lVal = flags;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override
    {
        return forSelf(child, text, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return forSelf(child, text, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override
    {
        if (!focus)
            return E_POINTER;
        com().variantInit(focus);
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        if (::GetFocus() != list_)
            return S_FALSE;
        const int row = source_->accessibleCurrent();
        focus->vt = VT_I4;
        // Row 4 gives id 5. With no current line the focus is on the list itself.
        focus->lVal = row < 0 ? CHILDID_SELF : row + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override
    {
        if (!selection)
            return E_POINTER;
        com().variantInit(selection);
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        const int row = source_->accessibleCurrent();
        if (row < 0)
            return S_FALSE;
        selection->vt = VT_I4;
        selection->lVal = row + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override
    {
        return forSelf(child, text, &IAccessible::get_accDefaultAction);
    }
    // The object only reports: a client cannot select a line or trigger an action through it.
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override
    {
        if (!left || !top || !width || !height)
            return E_POINTER;
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        if (!isChild(child))
            return standard_->accLocation(left, top, width, height, child);
        const int row = line(child);
        RECT r;
        if (row < 0)
            return E_INVALIDARG;
        // For a line out of view the four outputs are left unwritten.
        if (!itemRect(row, r))
            return S_FALSE;
        // The list gives the rectangle in client coordinates, while accessibility wants the
        // screen's. Only the corner needs converting, as the size is the same in both.
        POINT corner{r.left, r.top};
        ::ClientToScreen(list_, &corner);
        *left = corner.x;
        *top = corner.y;
        *width = r.right - r.left;
        *height = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        if (!end)
            return E_POINTER;
        com().variantInit(end);
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        const int rows = source_->accessibleLineCount();
        // Stays -1 for a direction that means nothing from a line, such as left or right, and so
        // ends as S_FALSE below.
        int to = -1;
        if (!isChild(start)) {
            if (direction == NAVDIR_FIRSTCHILD)
                to = 0;
            else if (direction == NAVDIR_LASTCHILD)
                to = rows - 1;
            else
                return standard_->accNavigate(direction, start, end);
        } else {
            const int row = line(start);
            if (row < 0)
                return E_INVALIDARG;
            if (direction == NAVDIR_NEXT || direction == NAVDIR_DOWN)
                to = row + 1;
            else if (direction == NAVDIR_PREVIOUS || direction == NAVDIR_UP)
                to = row - 1;
        }
        // Also covers an empty list, where the first child would be row 0 and the last row -1.
        // With 3 rows, next from id 3 gives row 3 and stops here; previous from id 3 gives row 1,
        // which is id 2.
        if (to < 0 || to >= rows)
            return S_FALSE;
        end->vt = VT_I4;
        end->lVal = to + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override
    {
        if (!at)
            return E_POINTER;
        com().variantInit(at);
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        POINT p{x, y};
        ::ScreenToClient(list_, &p);
        RECT client;
        ::GetClientRect(list_, &client);
        // Points on the frame or scroll bar lie outside the client area and are left to the
        // standard object.
        if (!::PtInRect(&client, p))
            return standard_->accHitTest(x, y, at);
        const LRESULT hit = ::SendMessageW(list_, LB_ITEMFROMPOINT, 0, MAKELPARAM(p.x, p.y));
        at->vt = VT_I4;
        // The low word is the row, the high word is not 0 for a point outside. A row the source
        // does not have falls back to the list itself.
        at->lVal = (HIWORD(hit) == 0 && int(LOWORD(hit)) < source_->accessibleLineCount()) ? long(LOWORD(hit)) + 1
                                                                                             : CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // False after detach, when no standard object could be made, or once the window is destroyed.
    bool live() const { return source_ && standard_ && ::IsWindow(list_); }

    // The line a child id names, or -1.
    int line(const VARIANT& child) const
    {
        // Reads source_ unchecked, so callers test live() first. With 3 lines, ids 1 to 3 give
        // rows 0 to 2; 0 and 4 give -1.
        if (child.vt != VT_I4 || child.lVal < 1 || child.lVal > source_->accessibleLineCount())
            return -1;
        return int(child.lVal - 1);
    }

    // True when at least part of the row shows. The rectangle is not clipped, so a half-visible
    // line keeps its full height.
    bool itemRect(int row, RECT& r) const
    {
        if (::SendMessageW(list_, LB_GETITEMRECT, WPARAM(row), LPARAM(&r)) == LB_ERR)
            return false;
        RECT client, both;
        ::GetClientRect(list_, &client);
        // Rectangles that merely touch do not intersect: in a client area 130 pixels high, a line
        // from 117 to 130 counts as visible and one from 130 to 143 does not.
        return ::IntersectRect(&both, &client, &r) != FALSE;
    }

    // A text the lines have none of, and the list has as the system gives it.
    HRESULT forSelf(VARIANT child, BSTR* text, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*))
    {
        if (!text)
            return E_POINTER;
        *text = nullptr;
        if (!live())
            return CO_E_OBJNOTCONNECTED;
        if (isChild(child))
            return line(child) >= 0 ? S_FALSE : E_INVALIDARG;
        // The member pointer is called on the standard object, so its implementation runs and not
        // the override that called forSelf.
        return (standard_->*get)(child, text);
    }

    // The first reference belongs to the creator, ListAccessibility, which gives it up in its
    // detach.
    LONG references_ = 1;
    HWND list_;
    // Not owned; cleared by detach, so that a client holding on to the object cannot reach a
    // source that is gone.
    const ListLinesSource* source_;
    IAccessible* standard_ = nullptr;
};

bool ListAccessibility::answer(WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // The id is compared as 32 bits, because OBJID_CLIENT is negative and may arrive in a 64-bit
    // lParam with or without its sign extended. On false, `result` is untouched.
    if (LONG(lParam) != LONG(OBJID_CLIENT) || !com().complete())
        return false;
    ensureCom();
    // Made only after complete() has passed, since the constructor calls the bound functions
    // without checking them.
    if (!object_)
        object_ = new ListAccessible(list_, &source_);
    result = com().resultFromObject(AccessibleIid, wParam, object_);
    return true;
}

void ListAccessibility::detach()
{
    if (!object_)
        return;
    // Detached before the release, because a client's references may keep the object alive after
    // it. With object_ null again, a later request would make a new one.
    object_->detach();
    object_->Release();
    object_ = nullptr;
}

} // namespace torvena::win32
