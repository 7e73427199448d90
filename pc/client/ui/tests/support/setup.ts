// Before every unit test file: the testing library's waits get the tests' patience.
import { configure } from '@testing-library/react';
import { patienceMs } from './patience';

configure({ asyncUtilTimeout: patienceMs });
