// The display thread's handling of SDL's events: the pointer, keys and the window manager.
#include <display/private/SdlDisplay.h>

#include <display/private/SdlInput.h>
#include <kernel/OS.h>

#include <SDL.h>

namespace BPrivate {

namespace {

// More frames than a window could fall behind by while the user drags its edge.
const size_t MAX_REPORTED_FRAMES = 64;

} // namespace

void
SdlDisplay::_HandleEvent(const SDL_Event& event)
{
	DisplayEvent input;
	input.when = system_time();
	input.modifiers = SdlInput::Modifiers(SDL_GetModState());
	switch (event.type) {
	case SDL_WINDOWEVENT:
		_HandleWindowEvent(event);
		return;

	case SDL_MOUSEMOTION:
		input.kind = DisplayEvent::MOUSE_MOVED;
		input.where = _ScreenPoint(event.motion.windowID, event.motion.x, event.motion.y);
		fButtons = SdlInput::Buttons(event.motion.state);
		input.buttons = fButtons;
		DeliverInput(input);
		return;

	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP: {
		uint32 button = SdlInput::Button(event.button.button);
		if (button == 0)
			return;
		input.where = _ScreenPoint(event.button.windowID, event.button.x, event.button.y);
		if (event.type == SDL_MOUSEBUTTONDOWN) {
			// The window the user pressed in is the front one, whatever order the kit
			// last gave the windows.
			if (fButtons == 0) {
				int32 surface = _SurfaceOf(event.button.windowID);
				if (surface >= 0 && surface != ActiveSurface())
					ActivateSurface(surface);
			}
			fButtons |= button;
			input.kind = DisplayEvent::MOUSE_DOWN;
			input.clicks = std::max<int32>(1, event.button.clicks);
		} else {
			fButtons &= ~button;
			input.kind = DisplayEvent::MOUSE_UP;
		}
		input.buttons = fButtons;
		DeliverInput(input);
		return;
	}

	case SDL_MOUSEWHEEL:
		input.kind = DisplayEvent::WHEEL;
		input.where = PointerPosition();
		input.buttons = fButtons;
		// SDL counts away from the user as positive; the kit counts downwards.
		input.deltaX = event.wheel.preciseX;
		input.deltaY = -event.wheel.preciseY;
		if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
			input.deltaX = -input.deltaX;
			input.deltaY = -input.deltaY;
		}
		DeliverInput(input);
		return;

	case SDL_KEYDOWN:
	case SDL_KEYUP:
		// Keys go to the kit's active window. The window SDL names is only where the server
		// last moved the focus, which FOCUS_GAINED already told; after the kit activated
		// another window it is stale, and following it would take the activation back.
		if (SdlInput::Key(event.key, &input))
			DeliverInput(input);
		return;

	case SDL_TEXTINPUT:
		for (const DisplayEvent& key : SdlInput::Text(event.text.text, SDL_GetModState()))
			DeliverInput(key);
		return;
	}
}

void
SdlDisplay::_HandleWindowEvent(const SDL_Event& event)
{
	int32 surface = _SurfaceOf(event.window.windowID);
	if (surface < 0)
		return;
	Native& native = fNatives[surface];
	DisplayEvent input;
	input.when = system_time();
	switch (event.window.event) {
	case SDL_WINDOWEVENT_MOVED:
	case SDL_WINDOWEVENT_SIZE_CHANGED: {
		// The user or the window manager moved or resized it: the window follows, and what
		// it then asks for is what the screen has already.
		BRect frame = native.frame;
		if (event.window.event == SDL_WINDOWEVENT_MOVED) {
			frame.OffsetTo(event.window.data1, event.window.data2);
			// Managers place a new window's frame where its content was asked to be, some
			// in more than one step (a floating window's owner is known late); now that SDL
			// knows the frame's size, it can put the content there.
			bool placing = native.placements > 0 && SDL_GetTicks() < native.placingUntil;
			if (placing && frame != native.frame) {
				native.placements--;
				SDL_SetWindowPosition(native.window, (int)native.frame.left, (int)native.frame.top);
				return;
			}
		} else {
			frame.right = frame.left + event.window.data1 - 1;
			frame.bottom = frame.top + event.window.data2 - 1;
		}
		if (frame == native.frame)
			return;
		native.frame = frame;
		native.reported.push_back(frame);
		if (native.reported.size() > MAX_REPORTED_FRAMES)
			native.reported.pop_front();
		// The table routes the pointer by frames: it must know at once, before the window
		// catches up, or the next click could miss.
		SetSurfaceFrame(surface, frame);
		input.kind = DisplayEvent::FRAME_CHANGED;
		input.frame = frame;
		DeliverInput(input, surface);
		return;
	}
	case SDL_WINDOWEVENT_EXPOSED: {
		std::lock_guard<std::recursive_mutex> guard(fLock);
		if (const Surface* entry = _Find(surface)) {
			BRect& area = fDirty[surface];
			area = BRect(0, 0, entry->pixels.width - 1, entry->pixels.height - 1);
		}
		return;
	}
	case SDL_WINDOWEVENT_SHOWN: {
		// Mapped by now: the manager has stacked it, and a raise sent now comes after that.
		std::lock_guard<std::recursive_mutex> guard(fLock);
		_KeepModalInFront(surface);
		return;
	}
	case SDL_WINDOWEVENT_FOCUS_GAINED:
		if (surface != ActiveSurface()) {
			fLastActive = surface;
			input.kind = DisplayEvent::ACTIVATED;
			DeliverInput(input, surface);
		}
		return;
	case SDL_WINDOWEVENT_CLOSE: {
		// A window without a close box cannot be closed from the title bar either.
		std::lock_guard<std::recursive_mutex> guard(fLock);
		const Surface* entry = _Find(surface);
		if (entry == nullptr || (entry->flags & B_NOT_CLOSABLE) != 0)
			return;
		input.kind = DisplayEvent::CLOSE_REQUESTED;
		DeliverInput(input, surface);
		return;
	}
	}
}

} // namespace BPrivate
