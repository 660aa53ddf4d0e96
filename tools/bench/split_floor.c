/* bench-split-floor BASEFOLDER
 *
 * The least a program can do to cut a day's text into report files: the
 * day's text (BASEFOLDER/Furlview.TXT) mapped into memory, cut at every line
 * that starts with a form feed and "@", and every report written into its
 * file and its twin (the name with "~" as its third character) with one
 * openat, one write and one close each. Prints the milliseconds this took
 * (from the start of main, so the process's own start is not counted) and
 * the number of reports. The reference of the split: the same files made
 * with nothing else done. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static double NowMs(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void Put(int folder, const char* name, const char* bytes, size_t n)
{
    int fd = openat(folder, name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || write(fd, bytes, n) != (ssize_t)n || close(fd) != 0) {
        perror(name);
        exit(1);
    }
}

int main(int argc, char** argv)
{
    double start = NowMs();
    if (argc != 2) {
        fprintf(stderr, "usage: bench-split-floor BASEFOLDER\n");
        return 2;
    }
    int folder = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int fd = folder < 0 ? -1 : openat(folder, "Furlview.TXT", O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) {
        perror(argv[1]);
        return 1;
    }
    size_t length = (size_t)st.st_size;
    const char* text = mmap(NULL, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED) {
        perror("mmap");
        return 1;
    }
    const char* stop = memchr(text, 0x1A, length);
    const char* end = stop ? stop : text + length;
    const char* at = text;
    if (length < 2 || text[0] != '\f' || text[1] != '@')
        at = memmem(text, (size_t)(end - text), "\n\f@", 3);
    int reports = 0;
    while (at && at < end) {
        const char* first = *at == '\n' ? at + 1 : at;
        const char* next = memmem(first, (size_t)(end - first), "\n\f@", 3);
        const char* last = next ? next + 1 : end;
        char name[64];
        size_t k = 0;
        for (const char* c = first + 2; c < last && (unsigned char)*c > 32 && k < 15; ++c)
            name[k++] = *c;
        name[k] = 0;
        if (k >= 3) {
            Put(folder, name, first, (size_t)(last - first));
            name[2] = '~';
            Put(folder, name, first, (size_t)(last - first));
            ++reports;
        }
        at = next;
    }
    printf("%.3f %d\n", NowMs() - start, reports);
    return 0;
}
