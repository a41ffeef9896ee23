// SPDX-License-Identifier: GPL-3.0-or-later
//
// Preloaded into a program that scripts/bench measures: keeps the number of heap bytes in use (as the
// allocator counts them, malloc_usable_size) in the first eight bytes of the file named by
// ORVALIN_BENCH_HEAP_FILE, so the bench reads the live heap of a running program without stopping it and
// without a thread or a signal of its own in that program.
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void __libc_free(void*);

static _Atomic int64_t early;
static _Atomic int64_t* live = &early;

__attribute__((constructor)) static void mapCounter(void)
{
    const char* path = getenv("ORVALIN_BENCH_HEAP_FILE");
    if (!path)
        return;
    const int fd = open(path, O_RDWR | O_CREAT, 0600);
    if (fd < 0 || ftruncate(fd, 4096) != 0)
        return;
    void* page = mmap(NULL, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (page == MAP_FAILED)
        return;
    _Atomic int64_t* shared = page;
    atomic_store(shared, atomic_load(&early));
    live = shared;
}

static void* counted(void* p)
{
    if (p)
        atomic_fetch_add(live, (int64_t)malloc_usable_size(p));
    return p;
}

static void uncount(void* p)
{
    if (p)
        atomic_fetch_sub(live, (int64_t)malloc_usable_size(p));
}

void* malloc(size_t size) { return counted(__libc_malloc(size)); }
void* calloc(size_t n, size_t size) { return counted(__libc_calloc(n, size)); }
void free(void* p)
{
    uncount(p);
    __libc_free(p);
}
void* realloc(void* p, size_t size)
{
    const int64_t before = p ? (int64_t)malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, size);
    if (q || size == 0) {
        atomic_fetch_sub(live, before);
        counted(q);
    }
    return q;
}
void* reallocarray(void* p, size_t n, size_t size)
{
    if (size && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return NULL;
    }
    return realloc(p, n * size);
}
void* memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** out, size_t alignment, size_t size)
{
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = counted(__libc_memalign(alignment, size));
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t size) { return counted(__libc_memalign((size_t)sysconf(_SC_PAGESIZE), size)); }
void* pvalloc(size_t size)
{
    const size_t page = (size_t)sysconf(_SC_PAGESIZE);
    return counted(__libc_memalign(page, (size + page - 1) / page * page));
}
