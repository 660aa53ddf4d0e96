/* The floors' threads: a share of the work for each of kThreads threads,
 * the program's own among them, as many as the program's split and merge
 * work with (one thread and three helpers). */
#ifndef FLOOR_THREADS_H
#define FLOOR_THREADS_H

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>

#define kThreads 4

/* Runs share(0) here and share(1) to share(kThreads - 1) on threads of their
 * own, and waits for them all. */
static void RunThreads(void* (*share)(void*))
{
    pthread_t helpers[kThreads - 1];
    for (long t = 1; t < kThreads; ++t)
        if (pthread_create(&helpers[t - 1], NULL, share, (void*)t) != 0) {
            perror("pthread_create");
            exit(1);
        }
    share((void*)0);
    for (int t = 1; t < kThreads; ++t)
        pthread_join(helpers[t - 1], NULL);
}

#endif
