"""Long calls let other threads run while they work, and hold their input
meanwhile, so that a bytearray cannot be resized under them."""

import threading
from concurrent.futures import ThreadPoolExecutor

import tervik

LONG = 8 << 20


def test_a_long_call_holds_its_bytearray_and_lets_other_threads_run():
    # The other thread appends a zero byte and takes it off again: a text
    # ends at its first zero byte, so the key is the same either way, and
    # while a call holds the buffer either step fails with BufferError.
    # Only a call that lets go of the GIL lets the other thread try then.
    data = bytearray(b"ab-Cd" * (LONG // 5))
    expected = tervik.sort_key(bytes(data))
    refused = []
    done = threading.Event()

    def resize():
        while not done.is_set():
            for step in (lambda: data.append(0), data.pop):
                while True:
                    try:
                        step()
                        break
                    except BufferError:
                        refused.append(1)

    other = threading.Thread(target=resize)
    other.start()
    try:
        for _ in range(50):
            assert tervik.sort_key(data) == expected
            if refused:
                break
    finally:
        done.set()
        other.join()
    assert refused
    assert len(data) == LONG // 5 * 5


def test_threads_at_once_answer_as_one_does():
    texts = ["Ąžuolas čia-ten, ąžuolai " * (LONG // 200 + i) for i in range(8)]
    host = [t.encode("cp1257") for t in texts]
    calls = [(tervik.sort_key, t) for t in texts] + [(tervik.decode, h) for h in host] + \
            [(tervik.encode, t) for t in texts] + [(tervik.upper, bytearray(h)) for h in host] + \
            [(tervik.compare, (h, bytearray(h[:-1] + b"Z"))) for h in host]

    def run(call):
        function, argument = call
        return function(*argument) if isinstance(argument, tuple) else function(argument)

    serial = [run(call) for call in calls]
    with ThreadPoolExecutor(4) as pool:
        assert list(pool.map(run, calls)) == serial
    assert serial[len(texts):2 * len(texts)] == texts and set(serial[-len(texts):]) == {-1}
