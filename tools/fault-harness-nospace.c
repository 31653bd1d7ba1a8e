/* A small disk for one folder, for tools/fault-harness: preloaded into a game process
 * (LD_PRELOAD), it makes every file below $CIVIC_NOSPACE_DIR live on a disk whose free space is the
 * number written in the file $CIVIC_NOSPACE_FREE. Growing a file (writing past its end, extending it by
 * truncation or allocation) takes space and fails with ENOSPC, as a full disk does, when there is not
 * enough; shrinking or deleting a file gives the space back. The harness changes the number while the
 * game runs ("0" fills the disk, a large number frees it); the game writes it back as it uses space, under
 * an flock on the file, so the two never lose each other's changes.
 *
 * Only writes through file descriptors are counted: SQLite writes its shared-memory index through a
 * mapping, but it allocates every page of it with a write first, which is what a full disk refuses. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

static ssize_t (*real_write)(int, const void *, size_t);
static ssize_t (*real_pwrite)(int, const void *, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void *, size_t, off_t);
static ssize_t (*real_writev)(int, const struct iovec *, int);
static int (*real_ftruncate)(int, off_t);
static int (*real_ftruncate64)(int, off_t);
static int (*real_fallocate)(int, int, off_t, off_t);
static int (*real_posix_fallocate)(int, off_t, off_t);
static int (*real_unlink)(const char *);
static int (*real_unlinkat)(int, const char *, int);

static __thread int busy; /* our own reads and writes of the control file are not counted */

static void init(void) {
    if (real_write)
        return;
    real_write = dlsym(RTLD_NEXT, "write");
    real_pwrite = dlsym(RTLD_NEXT, "pwrite");
    real_pwrite64 = dlsym(RTLD_NEXT, "pwrite64");
    real_writev = dlsym(RTLD_NEXT, "writev");
    real_ftruncate = dlsym(RTLD_NEXT, "ftruncate");
    real_ftruncate64 = dlsym(RTLD_NEXT, "ftruncate64");
    real_fallocate = dlsym(RTLD_NEXT, "fallocate");
    real_posix_fallocate = dlsym(RTLD_NEXT, "posix_fallocate");
    real_unlink = dlsym(RTLD_NEXT, "unlink");
    real_unlinkat = dlsym(RTLD_NEXT, "unlinkat");
}

static int under_dir(const char *path) {
    const char *dir = getenv("CIVIC_NOSPACE_DIR");
    if (!dir || !*dir || !path)
        return 0;
    size_t n = strlen(dir);
    return strncmp(path, dir, n) == 0 && (path[n] == '/' || path[n] == 0);
}

static int fd_is_tracked(int fd) {
    if (busy)
        return 0;
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = 0;
    return under_dir(path);
}

/* Takes `growth` bytes (negative: gives them back) from the free space; 0 when there is not enough. */
static int take(long long growth) {
    const char *control = getenv("CIVIC_NOSPACE_FREE");
    if (!control || growth == 0)
        return 1;
    busy = 1;
    int ok = 1;
    int fd = open(control, O_RDWR);
    if (fd >= 0) {
        flock(fd, LOCK_EX);
        char text[64] = {0};
        ssize_t got = pread(fd, text, sizeof text - 1, 0);
        long long free_bytes = got > 0 ? atoll(text) : 0;
        if (growth > free_bytes) {
            ok = 0;
        } else {
            free_bytes -= growth;
            int len = snprintf(text, sizeof text, "%lld\n", free_bytes);
            real_ftruncate(fd, 0);
            real_pwrite(fd, text, (size_t)len, 0);
        }
        flock(fd, LOCK_UN);
        close(fd);
    }
    busy = 0;
    return ok;
}

static long long size_of(int fd) {
    struct stat st;
    return fstat(fd, &st) == 0 ? (long long)st.st_size : 0;
}

/* Checks and takes the growth of writing `count` bytes at `offset` (-1: the current position). */
static int before_write(int fd, long long offset, size_t count, long long *taken) {
    *taken = 0;
    if (!fd_is_tracked(fd))
        return 1;
    long long size = size_of(fd);
    if (offset < 0) {
        int flags = fcntl(fd, F_GETFL);
        offset = (flags >= 0 && (flags & O_APPEND)) ? size : (long long)lseek(fd, 0, SEEK_CUR);
    }
    long long growth = offset + (long long)count - size;
    if (growth <= 0)
        return 1;
    if (!take(growth)) {
        errno = ENOSPC;
        return 0;
    }
    *taken = growth;
    return 1;
}

/* Runs `call`, one of the real writes, when the space it needs is there, and gives the space back when
 * the write fails after all. */
#define GUARDED_WRITE(fd, offset, count, call)                                                               \
    do {                                                                                                     \
        init();                                                                                              \
        long long taken;                                                                                     \
        if (!before_write(fd, offset, count, &taken))                                                        \
            return -1;                                                                                       \
        ssize_t result = (call);                                                                             \
        if (result < 0 && taken > 0)                                                                         \
            take(-taken);                                                                                    \
        return result;                                                                                       \
    } while (0)

ssize_t write(int fd, const void *buffer, size_t count) {
    GUARDED_WRITE(fd, -1, count, real_write(fd, buffer, count));
}

ssize_t pwrite(int fd, const void *buffer, size_t count, off_t offset) {
    GUARDED_WRITE(fd, offset, count, real_pwrite(fd, buffer, count, offset));
}

ssize_t pwrite64(int fd, const void *buffer, size_t count, off_t offset) {
    GUARDED_WRITE(fd, offset, count, real_pwrite64(fd, buffer, count, offset));
}

ssize_t writev(int fd, const struct iovec *iov, int count) {
    size_t total = 0;
    for (int i = 0; i < count; ++i)
        total += iov[i].iov_len;
    GUARDED_WRITE(fd, -1, total, real_writev(fd, iov, count));
}

static int resize(int fd, long long length, int (*real)(int, off_t)) {
    if (fd_is_tracked(fd)) {
        long long growth = length - size_of(fd);
        if (growth > 0 && !take(growth)) {
            errno = ENOSPC;
            return -1;
        }
        int result = real(fd, (off_t)length);
        if (result != 0 && growth > 0)
            take(-growth);
        if (result == 0 && growth < 0)
            take(growth);
        return result;
    }
    return real(fd, (off_t)length);
}

int ftruncate(int fd, off_t length) {
    init();
    return resize(fd, length, real_ftruncate);
}

int ftruncate64(int fd, off_t length) {
    init();
    return resize(fd, length, real_ftruncate64);
}

static int allocate(int fd, long long offset, long long length) {
    if (!fd_is_tracked(fd))
        return 1;
    long long growth = offset + length - size_of(fd);
    if (growth > 0 && !take(growth))
        return 0;
    return 1;
}

int fallocate(int fd, int mode, off_t offset, off_t length) {
    init();
    if (!allocate(fd, offset, length)) {
        errno = ENOSPC;
        return -1;
    }
    return real_fallocate(fd, mode, offset, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
    init();
    if (!allocate(fd, offset, length))
        return ENOSPC;
    return real_posix_fallocate(fd, offset, length);
}

static long long size_at(const char *path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode) ? (long long)st.st_size : 0;
}

int unlink(const char *path) {
    init();
    long long size = under_dir(path) ? size_at(path) : 0;
    int result = real_unlink(path);
    if (result == 0 && size > 0)
        take(-size);
    return result;
}

int unlinkat(int dirfd, const char *path, int flags) {
    init();
    char full[PATH_MAX];
    long long size = 0;
    if (path[0] == '/') {
        size = under_dir(path) ? size_at(path) : 0;
    } else if (dirfd != AT_FDCWD) {
        char link[64];
        snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
        ssize_t n = readlink(link, full, sizeof full - 1);
        if (n > 0) {
            full[n] = 0;
            strncat(full, "/", sizeof full - strlen(full) - 1);
            strncat(full, path, sizeof full - strlen(full) - 1);
            size = under_dir(full) ? size_at(full) : 0;
        }
    }
    int result = real_unlinkat(dirfd, path, flags);
    if (result == 0 && size > 0)
        take(-size);
    return result;
}
