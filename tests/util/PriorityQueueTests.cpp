/*
 * Checks the order in which a priority queue hands out its entries, with ties, with negative
 * priorities and after it has been emptied and filled again.
 */
#include <string>

#include "support/Testing.h"
#include "util/containers/KivoPriorityQueue.h"

TEST(KivoPriorityQueue, ServesHighestFirstAndEqualPrioritiesInArrivalOrder) {
    KivoPriorityQueue<std::string, int> queue;
    queue.Enqueue("a", 1);
    queue.Enqueue("b", 5);
    queue.Enqueue("c", 5);
    queue.Enqueue("d", 3);
    EXPECT_EQ(queue.Peek(), "b");
    // Peek must not remove anything: the second call still sees b and the count stays 4.
    EXPECT_EQ(queue.Peek(), "b");
    EXPECT_EQ(queue.count(), 4);
    std::string order;
    while (!queue.isEmpty()) order += queue.Dequeue();
    // The two fives leave in arrival order, then 3, then 1.
    EXPECT_EQ(order, "bcda");
}

TEST(KivoPriorityQueue, NegativePrioritiesAndAnEmptiedQueue) {
    KivoPriorityQueue<char, int> queue;
    queue.Enqueue('x', -3);
    queue.Enqueue('y', -1);
    EXPECT_EQ(queue.Dequeue(), 'y');
    EXPECT_EQ(queue.Dequeue(), 'x');
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_THROW(queue.Peek(), InvalidOperationException);
    EXPECT_THROW(queue.Dequeue(), InvalidOperationException);
    // Emptied, the old maximum must not outrank a lower newcomer.
    queue.Enqueue('z', -7);
    queue.Enqueue('w', -9);
    EXPECT_EQ(queue.Dequeue(), 'z');
    EXPECT_EQ(queue.count(), 1);
}
