// The pad (keyboard and first game controller as a bit set) and the mouse.
#include "platform/platform.h"
#include "platform/sdl_internal.h"
#include "platform/window_view.h"

#include <array>

// The game names keys by PC keyboard scan codes (set 1; extended keys with
// the high bit, e.g. 0xCB for the Left arrow).
static const struct {
    // Extended keys are the plain code plus 0x80: left Ctrl is 0x1D and right Ctrl 0x9D.
    int32_t code;
    SDL_Scancode scancode;
} key_codes[] = {
    {0x01, SDL_SCANCODE_ESCAPE},
    {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},
    {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},
    {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},
    {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},
    {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},
    {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},
    {0x1A, SDL_SCANCODE_LEFTBRACKET},
    {0x1B, SDL_SCANCODE_RIGHTBRACKET},
    {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},
    {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},
    {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},
    {0x29, SDL_SCANCODE_GRAVE},
    {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},
    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},
    {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},
    {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},
    {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK},
    {0x3B, SDL_SCANCODE_F1},
    {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4},
    {0x3F, SDL_SCANCODE_F5},
    {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},
    {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x46, SDL_SCANCODE_SCROLLLOCK},
    {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},
    {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},
    {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12},
    {0x9C, SDL_SCANCODE_KP_ENTER},
    {0x9D, SDL_SCANCODE_RCTRL},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB8, SDL_SCANCODE_RALT},
    {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},
    {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT},
    {0xCD, SDL_SCANCODE_RIGHT},
    {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
};

// Searches the table from the top. A code it lacks gives SDL_SCANCODE_UNKNOWN, the same value that
// marks an empty slot in pad_keys, so mapping such a code leaves the pad bit without a key.
static SDL_Scancode scancode_of(int32_t code) {
    for (const auto& k : key_codes)
        if (k.code == code) return k.scancode;
    return SDL_SCANCODE_UNKNOWN;
}

// Keys of each pad bit; SDL_SCANCODE_UNKNOWN marks an empty slot.
static const int pad_bits = 32;
// The defaults fill at most two of these slots and platform_map_key fills one; the rest stay empty
// and are skipped when the pad is read.
static const int keys_per_bit = 4;
// Indexed by bit number, not by mask: the keys for 0x10 are in pad_keys[4].
static std::array<std::array<SDL_Scancode, keys_per_bit>, pad_bits> pad_keys;

// Runs on every input_open, so keys set through platform_map_key last only until the next start.
static void set_default_keys() {
    static const struct {
        int32_t bit;
        // Where only one key is given the second is zero, which is SDL_SCANCODE_UNKNOWN, an empty
        // slot.
        SDL_Scancode keys[2];
    } defaults[] = {
        {0x01, {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2}},
        {0x02, {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4}},
        {0x04, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6}},
        {0x08, {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8}},
        {0x10, {SDL_SCANCODE_Z}},
        {0x20, {SDL_SCANCODE_X}},
        {0x40, {SDL_SCANCODE_C}},
        {0x80, {SDL_SCANCODE_A}},
        {0x100, {SDL_SCANCODE_S}},
        {0x200, {SDL_SCANCODE_D}},
        {0x400, {SDL_SCANCODE_Q}},
        {0x800, {SDL_SCANCODE_W}},
        {0x1000, {SDL_SCANCODE_ESCAPE}},
        {0x2000, {SDL_SCANCODE_SPACE}},
    };
    // Clears all 32 bits first, so bits without a default, from 0x4000 up, keep no key from an
    // earlier mapping.
    for (auto& keys : pad_keys) keys.fill(SDL_SCANCODE_UNKNOWN);
    for (const auto& d : defaults) {
        // Turns the mask into its index by counting trailing zeros: 0x10 gives 4, 0x2000 gives 13.
        // Each mask must have exactly one bit set, as a zero has no defined count.
        int index = __builtin_ctz(static_cast<uint32_t>(d.bit));
        for (int k = 0; k < 2; k++) pad_keys[index][k] = d.keys[k];
    }
}

// Owned here, and at most one is open at a time; nullptr means none, and controller_bits then adds
// nothing.
static SDL_GameController* controller = nullptr;

// Does nothing while a controller is open, so it can be called for every device that appears. A
// device that fails to open is passed over for the next one.
static void open_first_controller() {
    if (controller) return;
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (!SDL_IsGameController(i)) continue;
        controller = SDL_GameControllerOpen(i);
        if (controller) return;
    }
}

void input_open() {
    set_default_keys();
    // The controller is optional: the game plays from the keyboard alone.
    // Where the window system never reports focus (no window manager) SDL
    // would otherwise drop all controller input; while the window really is
    // in the background the game is held in process messages anyway.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) open_first_controller();
}

// Also used when the controller is unplugged. The pointer must return to nullptr, or
// open_first_controller would take the closed one as still open.
void input_close() {
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
}

void input_handle_event(const SDL_Event& event) {
    // SDL fills cdevice.which with a device index when a controller is added but with an instance
    // id when one is removed, so only the removal is compared with the open controller's id.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        open_first_controller();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller &&
               event.cdevice.which ==
                   SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
        // Close before searching again, so that another controller still plugged in takes over.
        input_close();
        open_first_controller();
    }
}

// The bit argument is a mask and may name several pad bits: 0x30 gives the key to indexes 4 and 5.
// The new key replaces all earlier keys of those bits, defaults included, but is not taken away
// from other bits that use it. Controller buttons are not affected.
void platform_map_key(int32_t bit, int32_t key_code) {
    SDL_Scancode key = scancode_of(key_code);
    for (int index = 0; index < pad_bits; index++) {
        if (!(static_cast<uint32_t>(bit) & (1u << index))) continue;
        pad_keys[index].fill(SDL_SCANCODE_UNKNOWN);
        pad_keys[index][0] = key;
    }
}

static int32_t controller_bits() {
    if (!controller) return 0;
    // Stick axes run from -32768 to 32767, so a direction counts from about half deflection.
    const int dead_zone = 16000;
    int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    auto held = [](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(controller, b) != 0;
    };
    int32_t bits = 0;
    // The stick's y axis grows downwards, so a positive value is down.
    if (y > dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= 0x01;
    if (x < -dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= 0x02;
    if (x > dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= 0x04;
    if (y < -dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= 0x08;
    // Buttons before the direction pad: A, B, X, Y, Back, Guide, Start,
    // sticks, shoulders; button n sets bit 0x10 shifted by n.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_DPAD_UP; b++)
        if (held(static_cast<SDL_GameControllerButton>(b))) bits |= 0x10 << b;
    // Button A is 0 and sets 0x10, the bit of the default Z key; the last one, the right shoulder,
    // is 10 and sets 0x4000.
    return bits;
}

int32_t platform_read_pad() {
    if (!sdl.started) return 0;
    // SDL owns this array, indexed by scancode; it changes only as events are pumped, so without
    // pumping the same state is read again.
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    uint32_t bits = 0;
    for (int index = 0; index < pad_bits; index++)
        for (SDL_Scancode key : pad_keys[index])
            if (key != SDL_SCANCODE_UNKNOWN && state[key]) bits |= 1u << index;
    // Keyboard and controller are merged, so either can hold a bit down.
    return static_cast<int32_t>(bits) | controller_bits();
}

// The window may show the picture scaled: the game sees picture pixels.
void platform_read_mouse(int32_t* x, int32_t* y) {
    // Before a start the position reads as 0, 0.
    int mx = 0, my = 0;
    if (sdl.started) {
        int window_x = 0, window_y = 0, width = 0, height = 0;
        SDL_GetMouseState(&window_x, &window_y);
        // Asked on every call because the player can resize the window.
        SDL_GetWindowSize(sdl.window, &width, &height);
        window_to_picture(picture_rect(width, height), window_x, window_y, &mx, &my);
    }
    // Either pointer may be null when the caller wants just one coordinate.
    if (x) *x = mx;
    if (y) *y = my;
}

int32_t platform_read_mouse_buttons() {
    if (!sdl.started) return 0;
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    int32_t bits = 0;
    // SDL's own mask for the right button is 4, since the middle one has 2; here left is 1, right
    // is 2 and other buttons are dropped.
    if (buttons & SDL_BUTTON_LMASK) bits |= 1;
    if (buttons & SDL_BUTTON_RMASK) bits |= 2;
    return bits;
}
