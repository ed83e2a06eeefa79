/* Starts a program and says how soon its window first shows a picture, seen
 * from outside the program the way a person would see it: the first moment a
 * mapped top-level window on the X display holds more than one colour. A
 * window of one flat colour (not yet drawn, or only cleared) is blank. Every
 * program is timed the same way, whatever toolkit it draws with.
 *
 *   screen_probe TIMEOUT_SECONDS PROGRAM [ARGUMENTS...]
 *       prints "pid N" and "start_seconds S" (on the steady clock) once the
 *       program is started, then "first_frame_ms X"
 *       (from just before the start), or "first_frame_ms none" when no
 *       picture came within the timeout; then "settled_ms X", the last
 *       change of the windows' pixels before they stood still for a second
 *       (the screen fully drawn, its entrance over), or "settled_ms none"
 *       when they never did within the timeout; then waits for the program
 *       and ends with its exit status.
 *   screen_probe --clock
 *       prints the steady clock in seconds, the clock of the game's frame
 *       statistics, so a script can say which frames fell in a span.
 *
 * The window is read through shared memory where the X server offers it, so
 * polling every millisecond costs the server a copy, not a socket transfer.
 * Built by bench/compare_peer.sh: cc screen_probe.c -lX11 -lXext. */

#define _POSIX_C_SOURCE 200809L

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double SteadySeconds(void) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

/* A window may vanish between listing it and reading it; that is no error
 * worth ending the probe for. */
static int IgnoreXError(Display* display, XErrorEvent* error) {
    (void)display;
    (void)error;
    return 0;
}

struct Reader {
    Display* display;
    int use_shm;
    XShmSegmentInfo shm;
};

static int StartReader(struct Reader* reader) {
    reader->display = XOpenDisplay(NULL);
    if (!reader->display) return 0;
    XSetErrorHandler(IgnoreXError);
    reader->use_shm = XShmQueryExtension(reader->display);
    if (reader->use_shm) {
        const Screen* screen = DefaultScreenOfDisplay(reader->display);
        const size_t bytes = (size_t)screen->width * (size_t)screen->height * 4;
        reader->shm.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        reader->shm.shmaddr = reader->shm.shmid < 0 ? (char*)-1 : shmat(reader->shm.shmid, NULL, 0);
        reader->shm.readOnly = False;
        if (reader->shm.shmaddr == (char*)-1 || !XShmAttach(reader->display, &reader->shm)) {
            reader->use_shm = 0;
        } else {
            XSync(reader->display, False);
            /* Gone from the system as soon as both sides let go of it. */
            shmctl(reader->shm.shmid, IPC_RMID, NULL);
        }
    }
    return 1;
}

/* What the windows showed at the last look, to see when they stop changing. */
static uint64_t fingerprint;

static void AddToFingerprint(const XImage* image) {
    for (int y = 0; y < image->height; ++y) {
        const unsigned char* row = (const unsigned char*)image->data + (size_t)y * (size_t)image->bytes_per_line;
        for (int x = 0; x < image->width * 4; ++x) fingerprint = (fingerprint ^ row[x]) * 1099511628211ull;
    }
}

/* True when the image holds two different colours. */
static int HasPicture(const XImage* image) {
    const uint32_t mask = image->depth >= 32 ? 0xffffffffu : ((1u << image->depth) - 1u);
    if (image->bits_per_pixel != 32) return 0;
    const uint32_t first = *(const uint32_t*)image->data & mask;
    for (int y = 0; y < image->height; ++y) {
        const uint32_t* row = (const uint32_t*)(image->data + (size_t)y * (size_t)image->bytes_per_line);
        for (int x = 0; x < image->width; ++x)
            if ((row[x] & mask) != first) return 1;
    }
    return 0;
}

static int WindowHasPicture(struct Reader* reader, Window window, const XWindowAttributes* attributes) {
    const Screen* screen = DefaultScreenOfDisplay(reader->display);
    /* Only what lies on the screen can be seen. */
    const int width = attributes->width < screen->width ? attributes->width : screen->width;
    const int height = attributes->height < screen->height ? attributes->height : screen->height;
    XImage* image = NULL;
    int found = 0;
    if (reader->use_shm) {
        image = XShmCreateImage(reader->display, attributes->visual, (unsigned)attributes->depth, ZPixmap,
                                reader->shm.shmaddr, &reader->shm, (unsigned)width, (unsigned)height);
        if (image && XShmGetImage(reader->display, window, image, 0, 0, AllPlanes)) {
            found = HasPicture(image);
            if (image->bits_per_pixel == 32) AddToFingerprint(image);
        }
        if (image) {
            image->data = NULL; /* the shared memory is ours, not the image's */
            XDestroyImage(image);
        }
        return found;
    }
    image = XGetImage(reader->display, window, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (!image) return 0;
    found = HasPicture(image);
    if (image->bits_per_pixel == 32) AddToFingerprint(image);
    XDestroyImage(image);
    return found;
}

/* With `every`, reads every window (for the fingerprint), not only up to the
 * first with a picture. */
static int AnyWindowHasPicture(struct Reader* reader, int every) {
    Window root_back, parent, *children = NULL;
    unsigned count = 0;
    int found = 0;
    fingerprint = 1469598103934665603ull;
    if (!XQueryTree(reader->display, DefaultRootWindow(reader->display), &root_back, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && (every || !found); ++i) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(reader->display, children[i], &attributes)) continue;
        if (attributes.map_state != IsViewable || attributes.class == InputOnly) continue;
        if (attributes.width < 2 || attributes.height < 2) continue;
        found = WindowHasPicture(reader, children[i], &attributes) || found;
    }
    if (children) XFree(children);
    return found;
}

static int ExitStatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return 1;
}

int main(int argc, char** argv) {
    if (argc == 2 && strcmp(argv[1], "--clock") == 0) {
        printf("%.6f\n", SteadySeconds());
        return 0;
    }
    if (argc < 3) {
        fprintf(stderr, "usage: screen_probe TIMEOUT_SECONDS PROGRAM [ARGUMENTS...] | screen_probe --clock\n");
        return 2;
    }
    const double timeout = atof(argv[1]);
    struct Reader reader;
    memset(&reader, 0, sizeof reader);
    if (!StartReader(&reader)) {
        fprintf(stderr, "screen_probe: cannot open the X display \"%s\"\n", getenv("DISPLAY") ? getenv("DISPLAY") : "");
        return 2;
    }

    const double start = SteadySeconds();
    const pid_t child = fork();
    if (child < 0) {
        perror("screen_probe: fork");
        return 2;
    }
    if (child == 0) {
        close(ConnectionNumber(reader.display));
        execvp(argv[2], argv + 2);
        fprintf(stderr, "screen_probe: cannot start %s: %s\n", argv[2], strerror(errno));
        _exit(127);
    }
    printf("pid %d\nstart_seconds %.6f\n", (int)child, start);
    fflush(stdout);

    int status = 0;
    int ended = 0;
    double shown_at = -1;
    const struct timespec pause = {0, 1000000}; /* a millisecond */
    while (SteadySeconds() - start < timeout) {
        if (AnyWindowHasPicture(&reader, 0)) {
            shown_at = SteadySeconds();
            break;
        }
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = 1;
            break;
        }
        nanosleep(&pause, NULL);
    }
    if (shown_at >= 0)
        printf("first_frame_ms %.1f\n", (shown_at - start) * 1e3);
    else
        printf("first_frame_ms none\n");
    fflush(stdout);

    /* Every 2 ms after the first frame, until the pixels stand still. */
    double changed_at = -1;
    uint64_t last = 0;
    const struct timespec look = {0, 2000000};
    while (shown_at >= 0 && !ended && SteadySeconds() - start < timeout) {
        AnyWindowHasPicture(&reader, 1);
        const double now = SteadySeconds();
        if (changed_at < 0 || fingerprint != last) {
            last = fingerprint;
            changed_at = now;
        } else if (now - changed_at >= 1.0) {
            break;
        }
        if (waitpid(child, &status, WNOHANG) == child) ended = 1;
        nanosleep(&look, NULL);
    }
    if (changed_at >= 0 && SteadySeconds() - changed_at >= 1.0)
        printf("settled_ms %.1f\n", (changed_at - start) * 1e3);
    else
        printf("settled_ms none\n");
    fflush(stdout);
    if (reader.use_shm) XShmDetach(reader.display, &reader.shm);
    XCloseDisplay(reader.display);
    if (reader.use_shm) shmdt(reader.shm.shmaddr);

    if (!ended) {
        while (waitpid(child, &status, 0) < 0) {
            if (errno != EINTR) return 1;
        }
    }
    return ExitStatusOf(status);
}
