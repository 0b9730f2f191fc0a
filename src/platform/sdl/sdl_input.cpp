// The pad (keyboard and first game controller as a bit set) and the mouse.
#include "platform/platform.h"
#include "platform/sdl/sdl_internal.h"
#include "platform/rules/window_view.h"

#include <array>

// The keys the game may ask for by name.
static SDL_Scancode scancode_of(PadKey key) {
    switch (key) {
    case KeyZ: return SDL_SCANCODE_Z;
    case KeyX: return SDL_SCANCODE_X;
    case KeyR: return SDL_SCANCODE_R;
    case KeyLeft: return SDL_SCANCODE_LEFT;
    case KeyRight: return SDL_SCANCODE_RIGHT;
    }
    return SDL_SCANCODE_UNKNOWN;
}

// Keys of each pad bit; SDL_SCANCODE_UNKNOWN marks an empty slot.
static const int pad_bits = 32;
static const int keys_per_bit = 4;
static std::array<std::array<SDL_Scancode, keys_per_bit>, pad_bits> pad_keys;

static void set_default_keys() {
    static const struct {
        int32_t bit;
        SDL_Scancode keys[2];
    } defaults[] = {
        {PAD_DOWN, {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2}},
        {PAD_LEFT, {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4}},
        {PAD_RIGHT, {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6}},
        {PAD_UP, {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8}},
        {pad_button(0), {SDL_SCANCODE_Z}},
        {pad_button(1), {SDL_SCANCODE_X}},
        {pad_button(2), {SDL_SCANCODE_C}},
        {pad_button(3), {SDL_SCANCODE_A}},
        {pad_button(4), {SDL_SCANCODE_S}},
        {pad_button(5), {SDL_SCANCODE_D}},
        {pad_button(6), {SDL_SCANCODE_Q}},
        {pad_button(7), {SDL_SCANCODE_W}},
        {pad_button(8), {SDL_SCANCODE_ESCAPE}},
        {pad_button(9), {SDL_SCANCODE_SPACE}},
    };
    for (auto& keys : pad_keys) keys.fill(SDL_SCANCODE_UNKNOWN);
    for (const auto& d : defaults) {
        int index = __builtin_ctz(static_cast<uint32_t>(d.bit));
        for (int k = 0; k < 2; k++) pad_keys[index][k] = d.keys[k];
    }
}

static SDL_GameController* controller = nullptr;

// Buttons pressed since the frame's messages began: a tap that goes down
// and up between two frames (a touchpad's can be that short) still holds
// its button for that one frame.
static int32_t pressed_this_frame = 0;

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

void input_close() {
    pressed_this_frame = 0;
    if (controller) SDL_GameControllerClose(controller);
    controller = nullptr;
}

static int32_t mouse_bit(Uint8 button) {
    if (button == SDL_BUTTON_LEFT) return MOUSE_LEFT;
    if (button == SDL_BUTTON_RIGHT) return MOUSE_RIGHT;
    return 0;
}

void input_frame_begins() {
    pressed_this_frame = 0;
}

void input_handle_event(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        pressed_this_frame |= mouse_bit(event.button.button);
    } else if (event.type == SDL_CONTROLLERDEVICEADDED) {
        open_first_controller();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller &&
               event.cdevice.which ==
                   SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))) {
        input_close();
        open_first_controller();
    }
}

void platform_map_key(int32_t bit, PadKey pad_key) {
    SDL_Scancode key = scancode_of(pad_key);
    for (int index = 0; index < pad_bits; index++) {
        if (!(static_cast<uint32_t>(bit) & (1u << index))) continue;
        pad_keys[index].fill(SDL_SCANCODE_UNKNOWN);
        pad_keys[index][0] = key;
    }
}

static int32_t controller_bits() {
    if (!controller) return 0;
    const int dead_zone = 16000;
    int x = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    int y = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY);
    auto held = [](SDL_GameControllerButton b) {
        return SDL_GameControllerGetButton(controller, b) != 0;
    };
    int32_t bits = 0;
    if (y > dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= PAD_DOWN;
    if (x < -dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= PAD_LEFT;
    if (x > dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= PAD_RIGHT;
    if (y < -dead_zone || held(SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= PAD_UP;
    // Buttons before the direction pad: A, B, X, Y, Back, Guide, Start,
    // sticks, shoulders, each on its own pad button.
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_DPAD_UP; b++)
        if (held(static_cast<SDL_GameControllerButton>(b))) bits |= pad_button(b);
    return bits;
}

int32_t platform_read_pad() {
    if (!sdl.started) return 0;
    const Uint8* state = SDL_GetKeyboardState(nullptr);
    uint32_t bits = 0;
    for (int index = 0; index < pad_bits; index++)
        for (SDL_Scancode key : pad_keys[index])
            if (key != SDL_SCANCODE_UNKNOWN && state[key]) bits |= 1u << index;
    return static_cast<int32_t>(bits) | controller_bits();
}

// The window may show the picture scaled: the game sees picture pixels.
void platform_read_mouse(int32_t* x, int32_t* y) {
    int32_t steered_x = 0, steered_y = 0;
    if (steered_mouse(&steered_x, &steered_y, nullptr)) {
        if (x) *x = steered_x;
        if (y) *y = steered_y;
        return;
    }
    int mx = 0, my = 0;
    if (sdl.started) {
        int window_x = 0, window_y = 0, width = 0, height = 0;
        SDL_GetMouseState(&window_x, &window_y);
        SDL_GetWindowSize(sdl.window, &width, &height);
        window_to_picture(picture_rect(width, height), window_x, window_y, &mx, &my);
    }
    if (x) *x = mx;
    if (y) *y = my;
}

int32_t platform_read_mouse_buttons() {
    if (!sdl.started) return 0;
    int32_t steered_buttons = 0;
    if (steered_mouse(nullptr, nullptr, &steered_buttons)) return steered_buttons;
    Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    int32_t bits = pressed_this_frame;
    if (buttons & SDL_BUTTON_LMASK) bits |= MOUSE_LEFT;
    if (buttons & SDL_BUTTON_RMASK) bits |= MOUSE_RIGHT;
    return bits;
}
