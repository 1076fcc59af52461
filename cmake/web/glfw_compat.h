/* Forced into every raylib source while raylib is built for the web.
 * emscripten 3.1.6 implements GLFW 3.2, and raylib's web platform calls two
 * GLFW 3.3 functions. Neither matters in a browser: the canvas has no window
 * frame to make resizable, and the game asks for no high-DPI scaling. */
#ifndef CELLDASH_GLFW_COMPAT_H
#define CELLDASH_GLFW_COMPAT_H

typedef struct GLFWwindow GLFWwindow;
typedef void (*GLFWwindowcontentscalefun)(GLFWwindow*, float, float);

static inline void glfwSetWindowAttrib(GLFWwindow* window, int attrib, int value) {
    (void)window;
    (void)attrib;
    (void)value;
}

static inline GLFWwindowcontentscalefun
glfwSetWindowContentScaleCallback(GLFWwindow* window, GLFWwindowcontentscalefun callback) {
    (void)window;
    (void)callback;
    return 0;
}

#endif
